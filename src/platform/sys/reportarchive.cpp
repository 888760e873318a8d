#include "platform/sys/reportarchive.h"

#include <QFile>

#include <zip.h>

namespace hv::sys {

namespace {

QString zipErrorText(zip_t *za) { return QString::fromLocal8Bit(zip_strerror(za)); }

void setError(QString *error, const QString &text) {
  if (error) *error = text;
}

}  // namespace

bool writeReportArchive(const QString &path, const QList<ArchiveEntry> &entries, const QString &password,
                        QString *error) {
  int code = 0;
  zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    setError(error, QString::fromLocal8Bit(zip_error_strerror(&ze)));
    zip_error_fini(&ze);
    return false;
  }
  const QByteArray pass = password.toUtf8();
  for (const ArchiveEntry &e : entries) {
    // The buffers stay alive until zip_close, which reads them.
    zip_source_t *src = zip_source_buffer(za, e.second.constData(), zip_uint64_t(e.second.size()), 0);
    const zip_int64_t idx = src ? zip_file_add(za, e.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                : -1;
    if (idx < 0) {
      if (src) zip_source_free(src);
      setError(error, zipErrorText(za));
      zip_discard(za);
      return false;
    }
    if (!pass.isEmpty() && zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_256, pass.constData()) != 0) {
      setError(error, zipErrorText(za));
      zip_discard(za);
      return false;
    }
  }
  if (zip_close(za) != 0) {
    setError(error, zipErrorText(za));
    zip_discard(za);
    return false;
  }
  return true;
}

QList<ArchiveEntry> readReportArchive(const QString &path, const QString &password, QString *error) {
  QList<ArchiveEntry> out;
  int code = 0;
  zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
  if (!za) {
    setError(error, QStringLiteral("cannot open %1").arg(path));
    return out;
  }
  const QByteArray pass = password.toUtf8();
  if (!pass.isEmpty()) zip_set_default_password(za, pass.constData());
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_file_t *zf = zip_stat_index(za, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
    if (!zf) {
      setError(error, zipErrorText(za));
      zip_close(za);
      return {};
    }
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(zf, data.data(), st.size);
    zip_fclose(zf);
    if (got != zip_int64_t(st.size)) {
      setError(error, QStringLiteral("cannot read %1").arg(QString::fromUtf8(st.name)));
      zip_close(za);
      return {};
    }
    out.append({QString::fromUtf8(st.name), data});
  }
  zip_close(za);
  return out;
}

}  // namespace hv::sys
