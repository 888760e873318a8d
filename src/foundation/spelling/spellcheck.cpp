#include "foundation/spelling/spellcheck.h"

#include "platform/sys/sysinfo.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/spell/spellcheckdialog.h"
#include "platform/ui/spell/texteditors.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QEvent>

TdtmSpellCheck *dtmSpellCheck = nullptr;

namespace {

const char kSystemDictionaryFolder[] = "/usr/share/hunspell";
const char kDictionaryName[] = "en_US";

// The pair "<name>.aff"/"<name>.dic" in `folder`, or in the system's
// dictionary folder when the configuration folder has none.
QString dictionaryFile(const QString &configFolder, const char *suffix) {
  const QString name = QString::fromLatin1(kDictionaryName);
  const QString aff = hv::sys::findEntryNoCase(configFolder, name + QStringLiteral(".aff"));
  const QString dic = hv::sys::findEntryNoCase(configFolder, name + QStringLiteral(".dic"));
  if (!aff.isEmpty() && !dic.isEmpty()) return qstrcmp(suffix, "aff") == 0 ? aff : dic;
  const QString system = QStringLiteral("%1/%2.%3").arg(QLatin1String(kSystemDictionaryFolder), name, QLatin1String(suffix));
  const QString other = QStringLiteral("%1/%2.%3")
                            .arg(QLatin1String(kSystemDictionaryFolder), name,
                                 qstrcmp(suffix, "aff") == 0 ? QStringLiteral("dic") : QStringLiteral("aff"));
  return QFileInfo::exists(system) && QFileInfo::exists(other) ? system : QString();
}

hv::sys::SpellOptions readOptions(const QString &configFile) {
  QSettings cfg(configFile, QSettings::IniFormat);
  hv::sys::SpellOptions o;
  cfg.beginGroup(QStringLiteral("Options"));
  const auto get = [&cfg](const char *key, bool def) {
    const QString k = QString::fromLatin1(key);
    if (!cfg.contains(k)) cfg.setValue(k, def);  // written once, for the user to see and change
    return cfg.value(k, def).toBool();
  };
  o.ignoreUpperCase = get("IgnoreUpperCase", o.ignoreUpperCase);
  o.ignoreWordsWithNumbers = get("IgnoreWordsWithNumbers", o.ignoreWordsWithNumbers);
  o.ignoreInternetAddresses = get("IgnoreInternetAddresses", o.ignoreInternetAddresses);
  cfg.endGroup();
  return o;
}

}  // namespace

TdtmSpellCheck::TdtmSpellCheck(const QString &AConfigFolder, QObject *AOwner)
    : QObject(AOwner), FConfigFolder(AConfigFolder), FLiveSpell(new hv::ui::LiveSpell(this)) {
  setObjectName(QStringLiteral("dtmSpellCheck"));
  FLiveSpell->setObjectName(QStringLiteral("AddictAutoLiveSpell"));
  if (!dtmSpellCheck) dtmSpellCheck = this;
}

TdtmSpellCheck::~TdtmSpellCheck() {
  if (dtmSpellCheck == this) dtmSpellCheck = nullptr;
}

QString TdtmSpellCheck::UserFolder(const QString &UserName) const {
  return QDir(FConfigFolder).filePath(QStringLiteral("Spelling/") + hv::sys::safeFileName(UserName));
}
QString TdtmSpellCheck::ConfigFile(const QString &UserName) const {
  return QDir(UserFolder(UserName)).filePath(QStringLiteral("spell.cfg"));
}
QString TdtmSpellCheck::CustomDictionaryFile(const QString &UserName) const {
  return QDir(UserFolder(UserName)).filePath(QStringLiteral("custom.dic"));
}
QString TdtmSpellCheck::LearningDictionaryFile(const QString &UserName) const {
  return QDir(UserFolder(UserName)).filePath(QStringLiteral("learning.dic"));
}
QString TdtmSpellCheck::MainAffixFile() const { return dictionaryFile(FConfigFolder, "aff"); }
QString TdtmSpellCheck::MainWordFile() const { return dictionaryFile(FConfigFolder, "dic"); }

bool TdtmSpellCheck::BuildEngine(const QString &UserName) {
  const QString aff = MainAffixFile(), dic = MainWordFile();
  if (aff.isEmpty() || dic.isEmpty()) return false;  // no spell checking on this workstation
  const QString key = hv::sys::safeFileName(UserName);
  if (FEngine && key == FUserKey) return true;
  auto engine = std::make_shared<hv::sys::SpellEngine>(aff, dic);
  if (!engine->isValid()) return false;
  if (!QDir().mkpath(UserFolder(UserName)))
    qWarning("Spelling: the folder %s cannot be created; words added are kept until the program ends.",
             qPrintable(QDir::toNativeSeparators(UserFolder(UserName))));
  engine->setOptions(readOptions(ConfigFile(UserName)));
  engine->setUserDictionaries(CustomDictionaryFile(UserName), LearningDictionaryFile(UserName));
  engine->loadAutoCorrections(hv::sys::findEntryNoCase(FConfigFolder, QStringLiteral("Autocorrect.txt")));
  FEngine = engine;
  FUserKey = key;
  FLiveSpell->setEngine(FEngine);
  return true;
}

void TdtmSpellCheck::InitializeSpellChecker(const QString &UserName, QWidget *Control) {
  StopWaiting();
  if (FEngine && hv::sys::safeFileName(UserName) == FUserKey) {
    FLiveSpell->attach(Control);
    return;
  }
  // Live checking leaves the previous control now; the dictionary (some
  // tens of milliseconds) waits until this one is seen or used.
  FLiveSpell->detach();
  if (!hv::ui::editorDocument(Control) || MainAffixFile().isEmpty() || MainWordFile().isEmpty()) return;
  FWaitingUser = UserName;
  FWaitingControl = Control;
  Control->installEventFilter(this);
  if (QWidget *vp = hv::ui::editorViewport(Control)) vp->installEventFilter(this);
}

void TdtmSpellCheck::StopWaiting() {
  if (QWidget *c = FWaitingControl.data()) {
    c->removeEventFilter(this);
    if (QWidget *vp = hv::ui::editorViewport(c)) vp->removeEventFilter(this);
  }
  FWaitingControl.clear();
  FWaitingUser.clear();
}

void TdtmSpellCheck::BuildWaiting() {
  QPointer<QWidget> control = FWaitingControl;
  const QString user = FWaitingUser;
  StopWaiting();
  if (!control || !BuildEngine(user)) return;
  FLiveSpell->attach(control);
}

std::shared_ptr<hv::sys::SpellEngine> TdtmSpellCheck::Engine() {
  if (FWaitingControl) BuildWaiting();
  return FEngine;
}

bool TdtmSpellCheck::eventFilter(QObject *watched, QEvent *event) {
  QWidget *control = FWaitingControl.data();
  if (control && (watched == control || watched == hv::ui::editorViewport(control))) {
    switch (event->type()) {
      case QEvent::Paint:
        // Built on the next turn of the event loop: the window is on the
        // screen first, then the words are marked.
        if (!FBuildQueued) {
          FBuildQueued = true;
          QTimer::singleShot(0, this, [this] {
            FBuildQueued = false;
            if (FWaitingControl) BuildWaiting();
          });
        }
        break;
      case QEvent::FocusIn:
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::InputMethod:
      case QEvent::ContextMenu:
        // The officer's first use finds the checking on.
        BuildWaiting();
        break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void SpellCheckComments(QWidget *control, const QString &text, bool editable, QWidget *parent, const QString &emptyMessage) {
  if (text.trimmed().isEmpty()) {
    hv::ui::informationBox(emptyMessage);
    return;
  }
  if (!editable || !dtmSpellCheck || !dtmSpellCheck->Engine()) return;
  hv::ui::SpellCheckDialog dialog(dtmSpellCheck->Engine(), control, parent);
  dialog.exec();
}
