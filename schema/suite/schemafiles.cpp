#include "schema/suite/schemafiles.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "schema/suite/suiteerror.h"

// The files live in this static library's resources, which the linker
// keeps only when they are registered from code.
static bool initSchemaResources() {
  Q_INIT_RESOURCE(halvern_schema);
  return true;
}

namespace hv::schema {

namespace {

const QString kRoot = QStringLiteral(":/halvern/schema/");

QStringList requiredFunctionsOf(const QString &sql) {
  static const QRegularExpression re(QStringLiteral("^--\\s*requires functions:\\s*(.*)$"),
                                     QRegularExpression::CaseInsensitiveOption);
  QStringList result;
  for (const QString &line : sql.split(u'\n')) {
    const QString l = line.trimmed();
    if (!l.startsWith(QLatin1String("--"))) break;  // only the leading comment counts
    const QRegularExpressionMatch m = re.match(l);
    if (!m.hasMatch()) continue;
    for (const QString &f : m.captured(1).split(u',', Qt::SkipEmptyParts))
      if (!f.trimmed().isEmpty()) result << f.trimmed();
  }
  return result;
}

}  // namespace

QVector<SchemaFile> schemaFiles() {
  static const bool registered = initSchemaResources();
  Q_UNUSED(registered);
  QVector<SchemaFile> files;
  QDirIterator it(kRoot, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = path.mid(kRoot.size());
    const QStringList parts = rel.split(u'/');
    SchemaFile f;
    f.database = parts.first();
    f.name = rel;
    if (parts.size() == 3 && parts[1] == QLatin1String("demo")) {
      f.demo = true;
    } else if (parts.size() != 2) {
      continue;  // not a database file (a stray folder level)
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      throw SuiteError(QStringLiteral("Cannot read the embedded schema file %1").arg(rel));
    f.sql = QString::fromUtf8(file.readAll());
    f.requiredFunctions = requiredFunctionsOf(f.sql);
    files << f;
  }
  std::sort(files.begin(), files.end(), [](const SchemaFile &a, const SchemaFile &b) {
    const int c = a.database.compare(b.database, Qt::CaseInsensitive);
    if (c != 0) return c < 0;
    if (a.demo != b.demo) return !a.demo;  // tables before their demo rows
    return a.name < b.name;
  });
  return files;
}

QStringList schemaDatabases() {
  QStringList names;
  for (const SchemaFile &f : schemaFiles())
    if (!names.contains(f.database, Qt::CaseInsensitive)) names << f.database;
  return names;
}

}  // namespace hv::schema
