// halvern-makesuite: makes the embedded demo suite (or an empty one).
//
//   halvern-makesuite --suite <folder> [--movements N] [--facilities N]
//                     [--seed N] [--empty] [--force]
//   halvern-makesuite --suite <folder> --show-officers
//
// An existing suite (its Nolvane.Cfg/Nolvane.ini) is kept unless --force.
// The demo officers and their passwords end the output, and
// --show-officers prints them again from the suite's configuration folder.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include "schema/suite/demosignin.h"
#include "schema/suite/suitebuilder.h"

namespace {

bool readCount(const QCommandLineParser &p, const QString &name, int min, int max, int &value, QString &error) {
  if (!p.isSet(name)) return true;
  bool ok = false;
  const long long v = p.value(name).toLongLong(&ok);
  if (!ok || v < min || v > max) {
    error = QStringLiteral("--%1 must be a whole number from %2 to %3.").arg(name).arg(min).arg(max);
    return false;
  }
  value = int(v);
  return true;
}

// The demo officers, as the last lines of the output; 1 when their file
// cannot be read.
int printOfficers(QTextStream &out, QTextStream &err, const QString &file) {
  try {
    const QStringList lines = hv::schema::readDemoOfficers(file);
    out << "\nDemo officers (user name, password), kept in " << file << ":\n";
    for (const QString &line : lines) out << "  " << line << "\n";
    return 0;
  } catch (const std::exception &e) {
    err << "halvern-makesuite: " << QString::fromUtf8(e.what()) << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("halvern-makesuite"));
  QCoreApplication::setApplicationVersion(QStringLiteral(HALVERN_VERSION));
  QTextStream out(stdout), err(stderr);

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral("Makes the embedded suite: Nolvane.Cfg with Nolvane.ini and the suite databases."));
  p.addHelpOption();
  p.addVersionOption();
  p.addOption({QStringLiteral("suite"), QStringLiteral("Folder of the suite (Nolvane.Cfg is made inside it)."), QStringLiteral("folder")});
  p.addOption({QStringLiteral("movements"), QStringLiteral("Number of demo movements (default 4000)."), QStringLiteral("N")});
  p.addOption({QStringLiteral("facilities"), QStringLiteral("Number of demo facilities (default 4)."), QStringLiteral("N")});
  p.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the demo data (default 1)."), QStringLiteral("N")});
  p.addOption({QStringLiteral("empty"), QStringLiteral("Tables and connections only, no demo data.")});
  p.addOption({QStringLiteral("force"), QStringLiteral("Replace an existing suite.")});
  p.addOption({QStringLiteral("show-officers"), QStringLiteral("Print the demo officers and their passwords again.")});
  p.process(app);

  if (!p.isSet(QStringLiteral("suite")) || p.value(QStringLiteral("suite")).trimmed().isEmpty()) {
    err << "halvern-makesuite: --suite <folder> is required.\n";
    return 2;
  }
  hv::schema::DemoSize size;
  QString error;
  int seed = int(size.seed);
  if (!readCount(p, QStringLiteral("movements"), 0, 100000000, size.movements, error) ||
      !readCount(p, QStringLiteral("facilities"), 1, 99, size.facilities, error) ||
      !readCount(p, QStringLiteral("seed"), 1, 2147483647, seed, error)) {
    err << "halvern-makesuite: " << error << "\n";
    return 2;
  }
  size.seed = quint64(seed);

  hv::schema::SuiteBuilder builder(p.value(QStringLiteral("suite")));
  const QString officers = builder.layout().demoOfficersFile();
  if (p.isSet(QStringLiteral("show-officers"))) {
    if (!QFileInfo::exists(officers)) {
      err << "halvern-makesuite: " << builder.layout().root() << " has no demo officers kept (" << officers
          << " is missing): make the suite again with --force for new passwords.\n";
      return 1;
    }
    return printOfficers(out, err, officers);
  }
  const bool force = p.isSet(QStringLiteral("force"));
  if (builder.exists() && !force) {
    out << "Suite kept: " << builder.layout().iniFile() << " exists (use --force to replace it).\n";
    return 0;
  }
  QElapsedTimer timer;
  timer.start();
  builder.setProgress([&](const QString &line) {
    out << QString::number(timer.elapsed() / 1000.0, 'f', 1).rightJustified(6) << " s  " << line << "\n";
    out.flush();
  });
  try {
    builder.build(p.isSet(QStringLiteral("empty")) ? nullptr : &size, force);
  } catch (const std::exception &e) {
    err << "halvern-makesuite: " << QString::fromUtf8(e.what()) << "\n";
    return 1;
  }
  out << "Suite made in " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s: " << builder.layout().iniFile() << "\n";
  return QFileInfo::exists(officers) ? printOfficers(out, err, officers) : 0;
}
