#include "devices/capture/sanescanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QBuffer>
#include <QtEndian>

#include <cstring>

namespace hv::capture {
namespace {

QString statusText(SANE_Status s) { return QString::fromLocal8Bit(sane_strstatus(s)); }

SANE_Handle h(void *p) { return static_cast<SANE_Handle>(p); }

const char *const kSettings[] = {SANE_NAME_SCAN_MODE, SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_SOURCE};

QString numberText(const SANE_Option_Descriptor *d, SANE_Word w) {
  return d->type == SANE_TYPE_FIXED ? QString::number(qRound(SANE_UNFIX(w))) : QString::number(w);
}

// Reads one frame to its end.
bool readFrame(SANE_Handle handle, QByteArray &data, QString *error) {
  SANE_Byte buf[65536];
  for (;;) {
    SANE_Int len = 0;
    const SANE_Status s = sane_read(handle, buf, sizeof buf, &len);
    if (s == SANE_STATUS_EOF) return true;
    if (s != SANE_STATUS_GOOD) {
      if (error) *error = statusText(s);
      return false;
    }
    data.append(reinterpret_cast<const char *>(buf), len);
  }
}

// The 8-bit value of sample `i` of a line (16-bit samples keep their
// upper byte).
inline uchar sample8(const uchar *line, int i, int depth) {
  if (depth == 16) return uchar(qFromUnaligned<quint16>(line + 2 * i) >> 8);
  return line[i];
}

}  // namespace

SaneSession::SaneSession() {
  SANE_Int version = 0;
  loaded_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
}

SaneSession::~SaneSession() {
  if (loaded_) sane_exit();
}

QList<ScanSource> SaneSession::sources() const {
  QList<ScanSource> out;
  if (!loaded_) return out;
  const SANE_Device **list = nullptr;
  if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return out;
  for (int i = 0; list[i]; ++i)
    out.append({QString::fromLocal8Bit(list[i]->name), QString::fromLocal8Bit(list[i]->vendor),
                QString::fromLocal8Bit(list[i]->model), QString::fromLocal8Bit(list[i]->type)});
  return out;
}

std::unique_ptr<ScanDevice> ScanDevice::open(const QString &name, QString *error) {
  SANE_Handle handle = nullptr;
  const SANE_Status s = sane_open(name.toLocal8Bit().constData(), &handle);
  if (s != SANE_STATUS_GOOD || !handle) {
    if (error) *error = statusText(s);
    return nullptr;
  }
  return std::unique_ptr<ScanDevice>(new ScanDevice(handle));
}

ScanDevice::~ScanDevice() {
  if (handle_) sane_close(h(handle_));
}

int ScanDevice::optionIndex(const QString &name) const {
  SANE_Int count = 0;
  if (sane_control_option(h(handle_), 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return -1;
  for (int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(h(handle_), i);
    if (d && d->name && name == QLatin1String(d->name) && SANE_OPTION_IS_ACTIVE(d->cap)) return i;
  }
  return -1;
}

QList<ScanSetting> ScanDevice::settings() const {
  QList<ScanSetting> out;
  for (const char *name : kSettings) {
    const int i = optionIndex(QLatin1String(name));
    if (i < 0) continue;
    const SANE_Option_Descriptor *d = sane_get_option_descriptor(h(handle_), i);
    ScanSetting st;
    st.name = QLatin1String(name);
    st.title = QString::fromLocal8Bit(d->title ? d->title : name);
    st.unit = d->unit == SANE_UNIT_DPI ? QStringLiteral("dpi") : QString();
    st.readOnly = !SANE_OPTION_IS_SETTABLE(d->cap);
    if (d->type == SANE_TYPE_STRING) {
      QByteArray value(d->size + 1, '\0');
      if (sane_control_option(h(handle_), i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        continue;
      st.value = QString::fromLocal8Bit(value.constData());
      if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (int k = 0; d->constraint.string_list[k]; ++k)
          st.choices << QString::fromLocal8Bit(d->constraint.string_list[k]);
    } else if ((d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) && d->size == sizeof(SANE_Word)) {
      SANE_Word w = 0;
      if (sane_control_option(h(handle_), i, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD) continue;
      st.value = numberText(d, w);
      if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        for (int k = 1; k <= d->constraint.word_list[0]; ++k) st.choices << numberText(d, d->constraint.word_list[k]);
      } else if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        st.isRange = true;
        st.minimum = numberText(d, d->constraint.range->min).toInt();
        st.maximum = numberText(d, d->constraint.range->max).toInt();
      }
    } else {
      continue;
    }
    out.append(st);
  }
  return out;
}

bool ScanDevice::setValue(const QString &setting, const QString &value, QString *error) {
  const int i = optionIndex(setting);
  if (i < 0) {
    if (error) *error = QStringLiteral("The scanner has no setting \"%1\".").arg(setting);
    return false;
  }
  const SANE_Option_Descriptor *d = sane_get_option_descriptor(h(handle_), i);
  SANE_Status s = SANE_STATUS_INVAL;
  SANE_Int info = 0;
  if (d->type == SANE_TYPE_STRING) {
    QByteArray v = value.toLocal8Bit();
    if (v.size() < d->size) {
      v.resize(d->size, '\0');
      s = sane_control_option(h(handle_), i, SANE_ACTION_SET_VALUE, v.data(), &info);
    }
  } else {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok) {
      SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(n) : n;
      s = sane_control_option(h(handle_), i, SANE_ACTION_SET_VALUE, &w, &info);
    }
  }
  if (s != SANE_STATUS_GOOD && error) *error = statusText(s);
  return s == SANE_STATUS_GOOD;
}

QImage ScanDevice::scanFirstPage(QString *error) {
  SANE_Handle handle = h(handle_);
  QImage image;
  QByteArray planes[3];
  SANE_Parameters p{};
  bool ok = true;
  for (;;) {
    SANE_Status s = sane_start(handle);
    if (s == SANE_STATUS_GOOD) s = sane_get_parameters(handle, &p);
    if (s != SANE_STATUS_GOOD) {
      if (error) *error = statusText(s);
      ok = false;
      break;
    }
    QByteArray data;
    if (!readFrame(handle, data, error)) {
      ok = false;
      break;
    }
    const int bpl = p.bytes_per_line;
    const int lines = bpl > 0 ? int(data.size() / bpl) : 0;
    const int width = p.pixels_per_line;
    if (bpl <= 0 || lines <= 0 || width <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
      if (error) *error = QStringLiteral("The scanner delivered a picture of a kind this program cannot show.");
      ok = false;
      break;
    }
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (p.format == SANE_FRAME_GRAY) {
      image = QImage(width, lines, QImage::Format_Grayscale8);
      for (int y = 0; y < lines; ++y) {
        const uchar *line = bytes + y * bpl;
        uchar *out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
          out[x] = p.depth == 1 ? ((line[x / 8] & (0x80 >> (x % 8))) ? 0 : 255) : sample8(line, x, p.depth);
      }
    } else if (p.format == SANE_FRAME_RGB) {
      image = QImage(width, lines, QImage::Format_RGB888);
      for (int y = 0; y < lines; ++y) {
        const uchar *line = bytes + y * bpl;
        uchar *out = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x)
          out[x] = p.depth == 1 ? ((line[x / 8] & (0x80 >> (x % 8))) ? 255 : 0) : sample8(line, x, p.depth);
      }
    } else {
      // Three-pass scanners deliver red, green and blue one after another.
      const int plane = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
      QByteArray &target = planes[plane];
      target = QByteArray(width * lines, '\0');
      for (int y = 0; y < lines; ++y)
        for (int x = 0; x < width; ++x)
          target[y * width + x] = char(p.depth == 1 ? (((bytes + y * bpl)[x / 8] & (0x80 >> (x % 8))) ? 255 : 0)
                                                     : sample8(bytes + y * bpl, x, p.depth));
      if (p.last_frame) {
        image = QImage(width, lines, QImage::Format_RGB888);
        for (int y = 0; y < lines; ++y)
          for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
              image.scanLine(y)[3 * x + c] =
                  planes[c].size() >= width * lines ? uchar(planes[c][y * width + x]) : uchar(0);
      }
    }
    if (p.last_frame) break;
  }
  return ok ? image : QImage();
}

// One scan gives one page: the rest of a feeder's pages is cancelled.
void ScanDevice::finishScan() { sane_cancel(h(handle_)); }

namespace {

bool readPart(const QByteArray &output, const QByteArray &tag, qsizetype *start, qsizetype *size) {
  if (!output.startsWith(tag + ' ')) return false;
  const qsizetype end = output.indexOf('\n');
  if (end < 0) return false;
  bool ok = false;
  *size = output.mid(tag.size() + 1, end - tag.size() - 1).toLongLong(&ok);
  if (!ok || *size < 0) *size = -1;
  *start = end + 1;
  return true;
}

}  // namespace

bool readScanResult(const QByteArray &output, ScanResult *result) {
  qsizetype start = 0;
  qsizetype size = 0;
  const bool isImage = readPart(output, "IMAGE", &start, &size);
  if (!isImage && !readPart(output, "ERROR", &start, &size)) {
    if (output.indexOf('\n') < 0 && output.size() < 64) return false;
    *result = {QImage(), QStringLiteral("the scanning program gave an answer this program cannot read")};
    return true;
  }
  if (size < 0) {
    *result = {QImage(), QStringLiteral("the scanning program gave an answer this program cannot read")};
    return true;
  }
  if (output.size() - start < size) return false;
  const QByteArray body = output.mid(start, size);
  if (!isImage) {
    *result = {QImage(), QString::fromUtf8(body)};
  } else {
    QImage page = QImage::fromData(body, "PNG");
    if (page.isNull()) {
      *result = {QImage(), QStringLiteral("the scanning program gave a picture this program cannot read")};
    } else {
      // A grey scan comes back as a grey PNG; a colour scan is kept as
      // 24-bit colour, as the scanner delivered it.
      if (page.format() != QImage::Format_Grayscale8) page = page.convertToFormat(QImage::Format_RGB888);
      *result = {page, QString()};
    }
  }
  return true;
}

QByteArray scanResultOutput(const ScanResult &result) {
  QByteArray body;
  QByteArray tag;
  if (!result.page.isNull()) {
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    result.page.save(&buffer, "PNG");
    tag = "IMAGE";
  } else {
    body = result.error.toUtf8();
    tag = "ERROR";
  }
  return tag + ' ' + QByteArray::number(body.size()) + '\n' + body;
}

QStringList scanArguments(const QString &device, const QList<QPair<QString, QString>> &settings) {
  QStringList out{device};
  for (const auto &s : settings) out << s.first + u'=' + s.second;
  return out;
}

int runScan(const QStringList &arguments, const std::function<void(const QByteArray &)> &writeResult) {
  auto fail = [&](const QString &error) {
    writeResult(scanResultOutput({QImage(), error}));
    return 1;
  };
  if (arguments.isEmpty()) return fail(QStringLiteral("no scanner was named"));
  SaneSession session;
  if (!session.isLoaded()) return fail(QStringLiteral("SANE could not be started"));
  QString error;
  std::unique_ptr<ScanDevice> device = ScanDevice::open(arguments.first(), &error);
  if (!device) return fail(error);
  for (const QString &setting : arguments.mid(1)) {
    const qsizetype eq = setting.indexOf(u'=');
    if (eq <= 0) return fail(QStringLiteral("the setting \"%1\" is not name=value").arg(setting));
    if (!device->setValue(setting.left(eq), setting.mid(eq + 1), &error))
      return fail(QStringLiteral("the scanner refused %1 \"%2\": %3").arg(setting.left(eq), setting.mid(eq + 1), error));
  }
  const QImage page = device->scanFirstPage(&error);
  writeResult(scanResultOutput({page, page.isNull() ? error : QString()}));
  device->finishScan();
  return page.isNull() ? 1 : 0;
}

}  // namespace hv::capture
