#pragma once

// The window on Qt Widgets: a fixed-size QWidget holding the two frames, each control named
// as the handlers know it (objectName), its events passed on to the handlers of wrenview.h.

#include <QWidget>
#include <functional>
#include <string>

#include "window/view.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QTimer;

namespace Wrenview {

class PulseSlider;
class RefreshLabel;

class QtWindow : public QWidget, public WindowView {
  Q_OBJECT
 public:
  // `endProgram` ends the program at once; tests put a recorder in its place.
  explicit QtWindow(std::function<void()> endProgram = {});
  ~QtWindow() override;

  // WindowView
  void ShowWindow() override;
  void SetCaption(const std::string& caption) override;
  void EndProgram() override;
  int32_t SliderValue() const override;
  void PlaceSliderValue(int32_t value) override;
  void SetSliderRange(const SliderRange& range) override;
  bool ExtremeChecked() const override;
  void SetExtremeChecked(bool checked) override;
  void SetPulseText(const std::string& text) override;
  void SetRefreshPressed(int index, bool pressed) override;
  void ClearInterfaces() override;
  void AddInterface(const std::string& key) override;
  std::string SelectedInterface() const override;
  void SetSizeText(const std::string& text) override;
  void SetModifiedText(const std::string& text) override;
  bool ContentsChecked() const override;
  void SetContents(const std::string& text) override;
  void SetTimerInterval(int32_t milliseconds) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPulseFrame();
  void BuildSpyFrame();
  void ChooseFont();
  bool TextsFit() const;
  void ConnectPulseEvents();
  void ConnectSpyEvents();
  void InstallHooks();
  int SelectedRow() const;  // -1 with no selection
  void FitToText(QLabel* label, const std::string& text);

  std::function<void()> endProgram_;

  QGroupBox* fPulse_ = nullptr;
  PulseSlider* sPulse_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  RefreshLabel* lRefresh_[2] = {nullptr, nullptr};
  QLineEdit* tPulse_ = nullptr;
  QCheckBox* cExtreme_ = nullptr;
  QLabel* label3_ = nullptr;

  QGroupBox* frame1_ = nullptr;
  QListWidget* lInterfaces_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* lSize_ = nullptr;
  QLabel* label5_ = nullptr;
  QLabel* lModified_ = nullptr;
  QCheckBox* cContens_ = nullptr;
  QTextEdit* tContens_ = nullptr;
  QTimer* timerSpy_ = nullptr;

  int placing_ = 0;       // > 0 while code moves the slider: no Scroll, no Change
  int rowAtPress_ = -1;   // the list's selection when the mouse went down on it
  std::string contents_;  // what tContens shows, as bytes
};

}  // namespace Wrenview
