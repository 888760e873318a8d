#pragma once
// The audio recorder: records from the workstation's microphone into a
// wave file (8-bit mono, 22,050 samples per second), plays it back,
// appends to it or starts again, and hands the named file and the comments
// to the caller on Save.
#include "devices/capture/audiodevice.h"
#include "devices/capture/wavefile.h"
#include "foundation/forms/themeforms.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTimer;

// "mm:ss" of a position in milliseconds, rounded to the nearest second;
// the minutes keep their last two digits only.
QString SoundTimeText(qint64 ms);

class TfrmSoundRcr : public TOrnThemeForm {
  Q_OBJECT
 public:
  // `tempFolder` (with a trailing separator): where the working folder is
  // made; empty for the program's temporary folder.
  explicit TfrmSoundRcr(QWidget *parent = nullptr, const QString &tempFolder = QString());
  ~TfrmSoundRcr() override;

  QString Filename() const { return fFilename; }
  QString Filepath() const { return fFilePath; }
  void setFilepath(const QString &path);
  QString Comments() const;
  void setComments(const QString &text);
  bool CommentsVisible() const { return fCommentsVisible; }
  void setCommentsVisible(bool visible);
  bool UseDialogs() const { return fUseDialogs; }
  void setUseDialogs(bool use);

  // The working file a new recording is made in.
  QString WorkingFile() const;
  // The player's position and the recording's length, in milliseconds.
  qint64 PositionMs() const;
  qint64 LengthMs() const { return lengthMs_; }
  hv::capture::AudioDevice *Device() const { return device_; }

  QLineEdit *edFilename = nullptr;
  QPlainTextEdit *mmComments = nullptr;
  QLabel *lblFilename = nullptr;
  QLabel *lblComments = nullptr;
  QPushButton *btnRecord = nullptr;
  QPushButton *btnAppend = nullptr;
  QPushButton *btnPlay = nullptr;
  QPushButton *btnPause = nullptr;
  QPushButton *btnStop = nullptr;
  QPushButton *btnClear = nullptr;
  QPushButton *btnSave = nullptr;
  QPushButton *btnCancel = nullptr;
  QPushButton *btnOpen = nullptr;
  QSlider *barMedia = nullptr;
  QLabel *lblTime = nullptr;
  QLabel *lblLength = nullptr;
  QTimer *tmrMedia = nullptr;

 protected:
  void done(int r) override;

 private:
  enum class Mode { Idle, Recording, Playing };

  void ResetRecording();
  void ClosePlayer();
  bool OpenPlayerFile(const QString &path);
  void UpdateLength();
  void ShowTimes();
  void StartRecording();
  void Fail(const QString &message);

  void RecordClick();
  void AppendClick();
  void StopClick();
  void PlayClick();
  void PauseClick();
  void ClearClick();
  void SaveClick();
  void OpenClick();
  void TimerTick();
  void PlaybackFinished();
  void Captured(const QByteArray &samples);
  void FilenameChanged();

  QString fFilename;
  QString fFilePath;
  QString fTempFilePath;
  bool fUseDialogs = false;
  bool fCommentsVisible = true;
  bool recorded_ = false;
  bool stopTimer_ = false;

  QPointer<hv::capture::AudioDevice> device_;
  hv::capture::WaveFile writer_;
  QString playerFile_;
  Mode mode_ = Mode::Idle;
  qint64 positionMs_ = 0;
  qint64 playStartMs_ = 0;
  qint64 lengthMs_ = 0;
};
