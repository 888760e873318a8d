#pragma once
// Inmate identification cards: one card per booking with the picture,
// name, booking and identification numbers (text and Code 128 barcodes),
// booking date and time, the agency name and logo, a coloured title strip
// and the stored signature. Four kinds: a horizontal or vertical card,
// laid out for a card printer (CR80 card) or on letter paper. Each kind
// has its own class and global, as its callers know them; they share one
// implementation.
#include <QColor>
#include <QObject>

#include "foundation/config/nvconfiginfo.h"
#include "foundation/db/nvdatasets.h"
#include "foundation/db/nvsqldatabase.h"
#include "foundation/db/translog.h"
#include "platform/db/datasource.h"
#include "platform/report/datasetpipeline.h"
#include "platform/report/report.h"

class QWidget;

// Card margins as the ID templates give them, in inches. Passed by name:
// {.Top = ..., .Bottom = ..., .Left = ..., .Right = ...}.
struct TInmateTagMargins {
  double Top = 0.125;
  double Bottom = 0.125;
  double Left = 0.125;
  double Right = 0.125;
};

enum class TInmateTagOrientation { Horizontal, Vertical };
enum class TInmateTagPaper { IDCardPrinter, Deskjet };

class TdtmInmateTag : public QObject {
  Q_OBJECT
 public:
  TdtmInmateTag(TInmateTagOrientation orientation, TInmateTagPaper paper, QObject *owner = nullptr);
  ~TdtmInmateTag() override;

  TInmateTagOrientation Orientation() const { return FOrientation; }
  TInmateTagPaper Paper() const { return FPaper; }

  // Set by the caller after creation: the officer's login name and the
  // facility whose bookings print.
  QString xsKRUserName;
  QString xsFacilityID;

  TNvConfigInfo NvConfigInfo;
  TNvSQLDatabase dbJail;
  TNvMSQuery qryGeneric;
  hv::db::DataSource dtsqryGeneric;
  TNvMSQuery qryJailTransLog;
  hv::db::DataSource dsJailTransLog;
  hv::report::DataSetPipeline ppGenericPipeline{QStringLiteral("ppGenericPipeline")};
  // rptIDTagHorz or rptIDTagVert.
  hv::report::Report rptIDTag;

  // Prints the cards of one booking of `tableName` ("KARROW" or "KRHISTO")
  // in the module's facility (every unreleased booking of the facility
  // with `allInmates`), with the template's title, background colour and
  // margins. No booking: the kind's own message. Errors are shown as a
  // warning naming the class and operation; nothing reaches the caller.
  void PrintTags(const QString &tableName, const QString &bookNo, const QString &title, const QColor &color,
                 const TInmateTagMargins &margins, bool allInmates);

  // One audit row of the module ("Karrow Module", the officer of
  // xsKRUserName with his person number). The printing does not write one:
  // its caller logs the print. A failure is shown as a warning naming the
  // class and operation.
  void WriteReportsTransLog(const QString &key1, const QString &key2, TnvTransEventType event,
                            const QString &eventTable, const QString &note2, const QString &key3);

  // The information shown when no booking matches.
  QString NoRowMessage() const;
  // "TdtmInmateTagHorzForIDCardPrinter.InmateTagHorizontal" and so on.
  QString OperationName() const;

  // Where previews open (the caller's window).
  QWidget *ParentWindow = nullptr;

 protected:
  virtual const char *KindName() const = 0;

 private:
  void buildLayout();

  TInmateTagOrientation FOrientation;
  TInmateTagPaper FPaper;
  double FBandHeight = 0, FContentHeight = 0;
};

class TdtmInmateTagHorzForIDCardPrinter : public TdtmInmateTag {
  Q_OBJECT
 public:
  explicit TdtmInmateTagHorzForIDCardPrinter(QObject *owner = nullptr);
  void InmateTagHorizontal(const QString &tableName, const QString &bookNo, const QString &title, const QColor &color,
                           const TInmateTagMargins &margins, bool allInmates) {
    PrintTags(tableName, bookNo, title, color, margins, allInmates);
  }

 protected:
  const char *KindName() const override { return "TdtmInmateTagHorzForIDCardPrinter"; }
};

class TdtmInmateTagHorzForDeskjet : public TdtmInmateTag {
  Q_OBJECT
 public:
  explicit TdtmInmateTagHorzForDeskjet(QObject *owner = nullptr);
  void InmateTagHorizontal(const QString &tableName, const QString &bookNo, const QString &title, const QColor &color,
                           const TInmateTagMargins &margins, bool allInmates) {
    PrintTags(tableName, bookNo, title, color, margins, allInmates);
  }

 protected:
  const char *KindName() const override { return "TdtmInmateTagHorzForDeskjet"; }
};

class TdtmInmateTagVertForIDCardPrinter : public TdtmInmateTag {
  Q_OBJECT
 public:
  explicit TdtmInmateTagVertForIDCardPrinter(QObject *owner = nullptr);
  void InmateTagVertical(const QString &tableName, const QString &bookNo, const QString &title, const QColor &color,
                         const TInmateTagMargins &margins, bool allInmates) {
    PrintTags(tableName, bookNo, title, color, margins, allInmates);
  }

 protected:
  const char *KindName() const override { return "TdtmInmateTagVertForIDCardPrinter"; }
};

class TdtmInmateTagVertForDeskjet : public TdtmInmateTag {
  Q_OBJECT
 public:
  explicit TdtmInmateTagVertForDeskjet(QObject *owner = nullptr);
  void InmateTagVertical(const QString &tableName, const QString &bookNo, const QString &title, const QColor &color,
                         const TInmateTagMargins &margins, bool allInmates) {
    PrintTags(tableName, bookNo, title, color, margins, allInmates);
  }

 protected:
  const char *KindName() const override { return "TdtmInmateTagVertForDeskjet"; }
};

extern TdtmInmateTagHorzForIDCardPrinter *dtmInmateTagHorzForIDCardPrinter;
extern TdtmInmateTagHorzForDeskjet *dtmInmateTagHorzForDeskjet;
extern TdtmInmateTagVertForIDCardPrinter *dtmInmateTagVertForIDCardPrinter;
extern TdtmInmateTagVertForDeskjet *dtmInmateTagVertForDeskjet;
