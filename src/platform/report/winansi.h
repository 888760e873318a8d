#pragma once
// Windows Latin-1 (code page 1252, the PDF standard fonts' WinAnsiEncoding)
// from 0x80 to 0x9F; 0 where the code page has no character. The rest of
// the code page is Latin-1.
#include <QByteArray>
#include <QString>

namespace hv::report {

inline constexpr char16_t kWinAnsiHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Text stored in code page 1252 by the suite's Windows programs. The five
// bytes the code page leaves without a character (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) read as the control characters of the same number, as Windows
// reads them, so that every byte comes back unchanged when written again.
inline QString fromWindows1252(const QByteArray &bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar *p = out.data();
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    const char16_t high = b >= 0x80 && b < 0xA0 ? kWinAnsiHigh[b - 0x80] : 0;
    *p++ = QChar(high ? high : char16_t(b));
  }
  return out;
}

// The text in code page 1252; false in `*ok` (and "?" for the character)
// when a character has no place in it.
inline QByteArray toWindows1252(const QString &text, bool *ok = nullptr) {
  QByteArray out;
  out.reserve(text.size());
  bool all = true;
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    int byte = -1;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      byte = u;
    } else if (u >= 0x80 && u < 0xA0) {
      if (!kWinAnsiHigh[u - 0x80]) byte = u;  // one of the five bytes without a character
    } else {
      for (int i = 0; i < 32; ++i)
        if (kWinAnsiHigh[i] == u) byte = 0x80 + i;
    }
    if (byte < 0) {
      all = false;
      byte = '?';
    }
    out.append(char(byte));
  }
  if (ok) *ok = all;
  return out;
}

}  // namespace hv::report
