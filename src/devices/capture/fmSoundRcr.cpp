#include "devices/capture/fmSoundRcr.h"

#include "devices/capture/audiodevice.h"
#include "foundation/help/htmlhelp.h"
#include "foundation/text/textroutines.h"
#include "platform/sys/daynumber.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modalform.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using hv::capture::AudioDevice;
using hv::capture::WaveFile;

namespace {

const QString kWorkingName = QStringLiteral("AudioFile.wav");
const QString kWaveFilter = QStringLiteral("Wave Files (*.wav)");

QString twoDigits(qint64 v) { return QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0')); }

// The name with its extension replaced by `ext` (added when it has none).
QString changeExtension(const QString &name, const QString &ext) {
  const int slash = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  const int dot = name.lastIndexOf(u'.');
  return (dot > slash ? name.left(dot) : name) + ext;
}

}  // namespace

QString SoundTimeText(qint64 ms) {
  const qint64 t = ms + 500;
  return twoDigits(t / 60000) + u':' + twoDigits((t / 1000) % 60);
}

TfrmSoundRcr::TfrmSoundRcr(QWidget *parent, const QString &tempFolder) : TOrnThemeForm(parent) {
  setWindowTitle(QStringLiteral("Audio Recorder"));
  setObjectName(QStringLiteral("frmSoundRcr"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);

  lblFilename = new QLabel(QStringLiteral("File name:"), this);
  edFilename = new QLineEdit(QStringLiteral("AudioFile.wav"), this);
  edFilename->setObjectName(QStringLiteral("edFilename"));
  lblComments = new QLabel(QStringLiteral("Comments:"), this);
  mmComments = new QPlainTextEdit(this);
  mmComments->setObjectName(QStringLiteral("mmComments"));
  mmComments->setTabChangesFocus(true);
  lblFilename->setBuddy(edFilename);
  lblComments->setBuddy(mmComments);

  barMedia = new QSlider(Qt::Horizontal, this);
  barMedia->setObjectName(QStringLiteral("barMedia"));
  lblTime = new QLabel(this);
  lblLength = new QLabel(this);
  lblTime->setObjectName(QStringLiteral("lblTime"));
  lblLength->setObjectName(QStringLiteral("lblLength"));

  auto button = [this](const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  btnRecord = button("btnRecord", QStringLiteral("Record"));
  btnAppend = button("btnAppend", QStringLiteral("Append"));
  btnPlay = button("btnPlay", QStringLiteral("Play"));
  btnPause = button("btnPause", QStringLiteral("Pause"));
  btnStop = button("btnStop", QStringLiteral("Stop"));
  btnClear = button("btnClear", QStringLiteral("Clear"));
  btnOpen = button("btnOpen", QStringLiteral("Open"));
  btnSave = button("btnSave", QStringLiteral("Save"));
  btnCancel = button("btnCancel", QStringLiteral("Cancel"));
  hv::ui::setButtonModalResult(btnCancel, hv::ui::mrCancel);
  setCancelButton(btnCancel);

  auto *grid = new QGridLayout;
  grid->addWidget(lblFilename, 0, 0);
  grid->addWidget(edFilename, 0, 1);
  grid->addWidget(lblComments, 1, 0, Qt::AlignTop);
  grid->addWidget(mmComments, 1, 1);

  auto *times = new QHBoxLayout;
  times->addWidget(new QLabel(QStringLiteral("Position: "), this));
  times->addWidget(lblTime);
  times->addStretch();
  times->addWidget(new QLabel(QStringLiteral("Length:"), this));
  times->addWidget(lblLength);

  auto *player = new QHBoxLayout;
  for (QPushButton *b : {btnRecord, btnAppend, btnPlay, btnPause, btnStop, btnClear}) player->addWidget(b);

  auto *bottom = new QHBoxLayout;
  bottom->addWidget(btnOpen);
  bottom->addStretch();
  bottom->addWidget(btnSave);
  bottom->addWidget(btnCancel);

  auto *main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addWidget(barMedia);
  main->addLayout(times);
  main->addLayout(player);
  main->addLayout(bottom);
  main->setSizeConstraint(QLayout::SetFixedSize);
  mmComments->setMinimumSize(360, 90);

  tmrMedia = new QTimer(this);
  tmrMedia->setInterval(1);

  device_ = hv::capture::createAudioDevice(this);
  connect(device_, &AudioDevice::captured, this, &TfrmSoundRcr::Captured);
  connect(device_, &AudioDevice::finished, this, &TfrmSoundRcr::PlaybackFinished);
  connect(btnRecord, &QPushButton::clicked, this, &TfrmSoundRcr::RecordClick);
  connect(btnAppend, &QPushButton::clicked, this, &TfrmSoundRcr::AppendClick);
  connect(btnStop, &QPushButton::clicked, this, &TfrmSoundRcr::StopClick);
  connect(btnPlay, &QPushButton::clicked, this, &TfrmSoundRcr::PlayClick);
  connect(btnPause, &QPushButton::clicked, this, &TfrmSoundRcr::PauseClick);
  connect(btnClear, &QPushButton::clicked, this, &TfrmSoundRcr::ClearClick);
  connect(btnSave, &QPushButton::clicked, this, &TfrmSoundRcr::SaveClick);
  connect(btnOpen, &QPushButton::clicked, this, &TfrmSoundRcr::OpenClick);
  connect(tmrMedia, &QTimer::timeout, this, &TfrmSoundRcr::TimerTick);
  connect(barMedia, &QSlider::valueChanged, this, [this](int v) { lblTime->setText(SoundTimeText(v)); });
  connect(edFilename, &QLineEdit::textChanged, this, &TfrmSoundRcr::FilenameChanged);

  // The working folder: one per recorder, named after the moment it was
  // made (in millionths of a day); a recorder opened within the same
  // moment takes the next free number.
  const QString base = tempFolder.isEmpty() ? GetTempDirectory(true) : tempFolder;
  auto stamp = static_cast<qint64>(std::trunc(hv::sys::dayNumberFromDateTime(QDateTime::currentDateTime()) * 1000000.0));
  QString folder;
  do folder = base + QStringLiteral("Audio") + QString::number(stamp++);
  while (QFileInfo::exists(folder));
  QDir().mkpath(folder);
  fTempFilePath = folder;
  fFilePath = folder;

  for (QPushButton *b : {btnAppend, btnPlay, btnPause, btnStop, btnClear, btnSave}) b->setEnabled(false);
  btnOpen->setVisible(false);
  ResetRecording();
}

TfrmSoundRcr::~TfrmSoundRcr() {
  ClosePlayer();
  if (!fUseDialogs) {
    if (!fFilename.isEmpty()) QFile::remove(fFilename);
    QFile::remove(WorkingFile());
    QDir().rmdir(fFilePath);
    if (fTempFilePath != fFilePath) QDir().rmdir(fTempFilePath);
  }
}

void TfrmSoundRcr::setFilepath(const QString &path) {
  if (path == fFilePath) return;
  QDir().rmdir(fFilePath);  // only when empty
  fFilePath = path;
}

QString TfrmSoundRcr::Comments() const { return mmComments->toPlainText(); }
void TfrmSoundRcr::setComments(const QString &text) { mmComments->setPlainText(text); }

void TfrmSoundRcr::setCommentsVisible(bool visible) {
  fCommentsVisible = visible;
  mmComments->setVisible(visible);
  lblComments->setVisible(visible);
}

void TfrmSoundRcr::setUseDialogs(bool use) {
  fUseDialogs = use;
  edFilename->setVisible(!use);
  lblFilename->setVisible(!use);
  btnOpen->setVisible(use);
}

QString TfrmSoundRcr::WorkingFile() const { return fFilePath + u'/' + kWorkingName; }

qint64 TfrmSoundRcr::PositionMs() const {
  switch (mode_) {
    case Mode::Recording:
      return lengthMs_;
    case Mode::Playing:
      return qMin(lengthMs_, playStartMs_ + hv::capture::waveBytesToMs(device_->playedBytes()));
    case Mode::Idle:
      break;
  }
  return positionMs_;
}

void TfrmSoundRcr::ClosePlayer() {
  if (device_) {
    if (mode_ == Mode::Recording) device_->stopRecording();
    if (mode_ == Mode::Playing) device_->stopPlaying();
  }
  writer_.close();
  mode_ = Mode::Idle;
  positionMs_ = 0;
}

bool TfrmSoundRcr::OpenPlayerFile(const QString &path) {
  QString error;
  const QByteArray samples = WaveFile::readSamples(path, &error);
  if (!error.isEmpty()) {
    Fail(error);
    return false;
  }
  playerFile_ = path;
  lengthMs_ = hv::capture::waveBytesToMs(samples.size());
  return true;
}

void TfrmSoundRcr::ResetRecording() {
  ClosePlayer();
  QDir().mkpath(fFilePath);  // opening a file of its own removed it
  QString error;
  if (!WaveFile::writeBlank(WorkingFile(), &error)) {
    Fail(error);
    return;
  }
  OpenPlayerFile(WorkingFile());
  UpdateLength();
  ShowTimes();
}

void TfrmSoundRcr::UpdateLength() {
  barMedia->setMaximum(int(qMin<qint64>(lengthMs_, INT_MAX)));
  lblLength->setText(SoundTimeText(lengthMs_));
}

void TfrmSoundRcr::ShowTimes() {
  const qint64 pos = PositionMs();
  barMedia->setMaximum(int(qMin<qint64>(lengthMs_, INT_MAX)));
  barMedia->setValue(int(qMin<qint64>(pos, INT_MAX)));
  lblTime->setText(SoundTimeText(pos));
  lblLength->setText(SoundTimeText(lengthMs_));
}

void TfrmSoundRcr::Fail(const QString &message) {
  ClosePlayer();
  tmrMedia->stop();
  btnStop->setEnabled(false);
  btnPause->setEnabled(false);
  btnRecord->setEnabled(true);
  const bool has = lengthMs_ > 0;
  btnAppend->setEnabled(has);
  btnPlay->setEnabled(has);
  btnClear->setEnabled(has);
  hv::ui::errorBox(message);
}

void TfrmSoundRcr::StartRecording() {
  QApplication::processEvents();  // the buttons repaint first
  QString error;
  if (!writer_.open(playerFile_, &error)) {
    Fail(error);
    return;
  }
  lengthMs_ = hv::capture::waveBytesToMs(writer_.sampleBytes());
  mode_ = Mode::Recording;
  if (!device_->startRecording(&error)) {
    Fail(error);
    return;
  }
  UpdateLength();
  stopTimer_ = false;
  tmrMedia->start();
}

void TfrmSoundRcr::Captured(const QByteArray &samples) {
  if (mode_ != Mode::Recording) return;
  QString error;
  if (!writer_.append(samples, &error)) {
    Fail(error);
    return;
  }
  lengthMs_ = hv::capture::waveBytesToMs(writer_.sampleBytes());
}

void TfrmSoundRcr::RecordClick() {
  ResetRecording();
  btnSave->setEnabled(!edFilename->text().isEmpty() || fUseDialogs);
  btnStop->setEnabled(true);
  for (QPushButton *b : {btnPlay, btnPause, btnClear, btnAppend, btnRecord}) b->setEnabled(false);
  recorded_ = true;
  StartRecording();
}

void TfrmSoundRcr::AppendClick() {
  positionMs_ = lengthMs_;
  btnStop->setEnabled(true);
  for (QPushButton *b : {btnPlay, btnPause, btnClear, btnAppend, btnRecord}) b->setEnabled(false);
  StartRecording();
}

void TfrmSoundRcr::StopClick() {
  if (mode_ == Mode::Recording) {
    device_->stopRecording();  // delivers what it still holds
    if (writer_.isOpen()) lengthMs_ = hv::capture::waveBytesToMs(writer_.sampleBytes());
    writer_.close();
  } else if (mode_ == Mode::Playing) {
    device_->stopPlaying();
  }
  mode_ = Mode::Idle;
  positionMs_ = 0;
  for (QPushButton *b : {btnRecord, btnAppend, btnClear, btnPlay}) b->setEnabled(true);
  btnStop->setEnabled(false);
  btnPause->setEnabled(false);
  stopTimer_ = true;
  tmrMedia->start();
}

void TfrmSoundRcr::PlayClick() {
  positionMs_ = barMedia->value();
  btnPause->setEnabled(true);
  btnStop->setEnabled(true);
  for (QPushButton *b : {btnRecord, btnAppend, btnClear, btnPlay}) b->setEnabled(false);
  QApplication::processEvents();  // the buttons repaint first
  QString error;
  const QByteArray samples = WaveFile::readSamples(playerFile_, &error);
  if (!error.isEmpty()) {
    Fail(error);
    return;
  }
  lengthMs_ = hv::capture::waveBytesToMs(samples.size());
  if (positionMs_ >= lengthMs_) positionMs_ = 0;
  playStartMs_ = positionMs_;
  mode_ = Mode::Playing;
  if (!device_->startPlaying(samples.mid(hv::capture::waveMsToBytes(positionMs_)), &error)) {
    Fail(error);
    return;
  }
  stopTimer_ = false;
  tmrMedia->start();
}

void TfrmSoundRcr::PauseClick() {
  if (mode_ == Mode::Playing) {
    positionMs_ = PositionMs();
    device_->stopPlaying();
    mode_ = Mode::Idle;
  }
  btnPlay->setEnabled(true);
  btnPause->setEnabled(false);
  btnClear->setEnabled(false);
  stopTimer_ = true;
}

void TfrmSoundRcr::ClearClick() {
  ResetRecording();
  for (QPushButton *b : {btnClear, btnAppend, btnPlay, btnSave}) b->setEnabled(false);
  recorded_ = false;
}

void TfrmSoundRcr::PlaybackFinished() {
  if (mode_ != Mode::Playing) return;
  positionMs_ = 0;
  barMedia->setValue(0);
  lblTime->setText(SoundTimeText(0));
  stopTimer_ = true;
  StopClick();
}

void TfrmSoundRcr::TimerTick() {
  ShowTimes();
  if (stopTimer_) {
    stopTimer_ = false;
    tmrMedia->stop();
  }
}

void TfrmSoundRcr::FilenameChanged() {
  if (edFilename->text().isEmpty())
    btnSave->setEnabled(false);
  else if (recorded_)
    btnSave->setEnabled(true);
}

void TfrmSoundRcr::SaveClick() {
  if (!fUseDialogs && FileNameHasInvalidChars(edFilename->text())) return;
  if (mode_ != Mode::Idle) StopClick();
  tmrMedia->stop();
  if (!fUseDialogs) {
    ClosePlayer();
    fFilename = fFilePath + u'/' + changeExtension(edFilename->text(), QStringLiteral(".wav"));
    if (fFilename != playerFile_ && !QFile::rename(playerFile_, fFilename)) {
      fFilename.clear();
      hv::ui::warningBox(QStringLiteral("Unable to save the audio file. \n\rPlease check the filename."));
      return;
    }
    setModalResult(hv::ui::mrOk);
    return;
  }
  const QString start = fFilename.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' + QFileInfo(playerFile_).fileName()
                                            : fFilename;
  const QString chosen = QFileDialog::getSaveFileName(this, QString(), start, kWaveFilter);
  if (chosen.isEmpty()) return;
  fFilename = changeExtension(chosen, QStringLiteral(".wav"));
  ClosePlayer();
  if (fFilename != playerFile_) {
    QFile::remove(fFilename);
    if (!QFile::copy(playerFile_, fFilename)) {
      hv::ui::warningBox(QStringLiteral("Unable to save the audio file. \n\rPlease check the filename."));
      return;
    }
  }
  setModalResult(hv::ui::mrOk);
}

void TfrmSoundRcr::OpenClick() {
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), kWaveFilter);
  if (chosen.isEmpty()) return;
  ClosePlayer();
  QFile::remove(WorkingFile());
  QDir().rmdir(fFilePath);
  if (!OpenPlayerFile(chosen)) return;
  ShowTimes();
  btnPlay->setEnabled(true);
  btnSave->setEnabled(true);
}

void TfrmSoundRcr::done(int r) {
  ClosePlayer();
  tmrMedia->stop();
  TOrnThemeForm::done(r);
}
