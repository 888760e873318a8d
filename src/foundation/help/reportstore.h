#pragma once
// The report engine's settings store that keeps nothing: every read gives
// the caller's default back and every write is dropped, so the report
// engine's user settings are neither stored nor read back.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class TppCustomIniNone {
 public:
  static QString ClassDescription() { return QStringLiteral("None"); }
  static QString DefaultStorageName() { return {}; }

  void EraseSection(const QString &) {}
  bool ReadBool(const QString &, const QString &, bool def) const { return def; }
  QDate ReadDate(const QString &, const QString &, const QDate &def) const { return def; }
  QDateTime ReadDateTime(const QString &, const QString &, const QDateTime &def) const { return def; }
  double ReadFloat(const QString &, const QString &, double def) const { return def; }
  int ReadInteger(const QString &, const QString &, int def) const { return def; }
  QString ReadString(const QString &, const QString &, const QString &def) const { return def; }
  QTime ReadTime(const QString &, const QString &, const QTime &def) const { return def; }
  void WriteBool(const QString &, const QString &, bool) {}
  void WriteDate(const QString &, const QString &, const QDate &) {}
  void WriteDateTime(const QString &, const QString &, const QDateTime &) {}
  void WriteFloat(const QString &, const QString &, double) {}
  void WriteInteger(const QString &, const QString &, int) {}
  void WriteString(const QString &, const QString &, const QString &) {}
  void WriteTime(const QString &, const QString &, const QTime &) {}
};
