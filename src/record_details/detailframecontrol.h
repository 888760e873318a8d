#pragma once
// What a record frame hosted by the record-details window takes part in:
// the window's showing, its closing (False keeps it open), its set-up (the
// frame places itself into the window) and the moment after it was closed.
class QWidget;

class IDetailFrameControl {
 public:
  virtual ~IDetailFrameControl() = default;
  virtual void OnContainerShow(bool inAddMode) = 0;
  virtual bool OnContainerCloseQuery(int ContainerModalResult) = 0;
  virtual void OnContainerSetup(QWidget *aParentForm) = 0;
  virtual void OnContainerAfterHide() = 0;
};
