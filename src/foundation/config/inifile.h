#pragma once
// An ini file held in memory: "[Section]" headers and "Key=Value" lines, as
// the suite's configuration files (Nolvane.ini, JailConfig.Ini,
// ErrorReporting.ini, ...) are written on every workstation.
//
// Reading is tolerant: sections and keys are found without regard to case,
// names and values are trimmed, a byte-order mark is skipped, a line that is
// neither a header nor a key (a broken line) is ignored, and a section that
// appears twice is read as one (the first occurrence of a key wins).
// Writing changes only the lines concerned: saving keeps every other line
// (other sections, comments, the order of keys) and the file's encoding and
// line ends.
#include <QString>
#include <QStringList>

namespace hv::config {

class IniFile {
 public:
  IniFile() = default;
  // Reads `fileName` when it exists; see load().
  explicit IniFile(const QString &fileName);

  // Reads the file. A missing file gives an empty ini (saving creates it);
  // false, with the reason in *error, when it exists but cannot be read.
  bool load(const QString &fileName, QString *error = nullptr);
  // Replaces the contents by `text` (the file name stays).
  void setText(const QString &text);
  // The contents as they would be saved.
  QString text() const;

  QString fileName() const { return fileName_; }
  void setFileName(const QString &fileName) { fileName_ = fileName; }
  // Writes the contents to fileName(), replacing the file in one step;
  // false with the reason in *error when it cannot be written.
  bool save(QString *error = nullptr) const;

  QStringList sections() const;                         // in file order, each once
  QStringList keys(const QString &section) const;       // in file order, each once
  bool sectionExists(const QString &section) const;
  bool valueExists(const QString &section, const QString &key) const;

  // The value of the key; `defaultValue` when the key is missing.
  QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
  // A decimal (or "$1F"/"0x1F" hexadecimal) integer; `defaultValue` when the
  // key is missing or its value is not such a number.
  int readInteger(const QString &section, const QString &key, int defaultValue) const;
  // Read as an integer: 0 is false, any other number true; `defaultValue`
  // when the key is missing or not a number.
  bool readBool(const QString &section, const QString &key, bool defaultValue) const;

  // Sets the key (added at the end of its section, the section at the end of
  // the file when new). Line breaks in names and values become blanks, so a
  // value can never add lines of its own.
  void writeString(const QString &section, const QString &key, const QString &value);
  void writeInteger(const QString &section, const QString &key, int value);
  void writeBool(const QString &section, const QString &key, bool value);  // "1" or "0"
  void deleteKey(const QString &section, const QString &key);
  void eraseSection(const QString &section);

  // The integer rule of readInteger() for any text.
  static bool parseInteger(const QString &text, int *value);

 private:
  enum class Encoding { Utf8, Utf16LE, Utf16BE, Latin1 };

  struct KeyLine {
    int line = -1;
    QString value;
  };
  // Indexes of the header lines of `section`.
  QList<int> headerLines(const QString &section) const;
  // End (exclusive) of the block that starts at header line `header`.
  int blockEnd(int header) const;
  QList<KeyLine> findKey(const QString &section, const QString &key) const;

  QStringList lines_;
  QString fileName_;
  Encoding encoding_ = Encoding::Utf8;
  bool byteOrderMark_ = false;
  QString lineEnd_ = QStringLiteral("\r\n");
};

}  // namespace hv::config
