// Building the window: controls at their places, named as the handlers know them, their
// events passed to the handlers, and the hooks that let the modules show a message box and
// process pending events.

#include "window/qt/qt_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>

#include "zav/host.h"
#include "window/layout.h"
#include "window/qt/controls.h"
#include "window/qt/icon.h"
#include "window/qt/text_1252.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

using Layout::Pixels;

// Puts a control at its place; one with a design size keeps it, one sized to its text gets
// its size once the font is known.
template <typename Control>
Control* Place(Control* control, const char* name, const Layout::Box& box) {
  control->setObjectName(name);
  control->move(Pixels(box.left), Pixels(box.top));
  if (box.width > 0) control->setFixedSize(Pixels(box.width), Pixels(box.height));
  return control;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption,
                     const Layout::Box& box) {
  return Place(new Frame(caption, parent), name, box);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, const Layout::Box& box) {
  return Place(new QLabel(caption, parent), name, box);
}

}  // namespace

QtWindow::QtWindow(std::function<void()> endProgram) : endProgram_(std::move(endProgram)) {
  setObjectName("Window");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(Pixels(Layout::kWindow.width), Pixels(Layout::kWindow.height));
  setWindowTitle(kLoadingCaption);
  setWindowIcon(MakeWindowIcon());
  BuildPulseFrame();
  BuildSpyFrame();
  ChooseFont();
  ConnectPulseEvents();
  ConnectSpyEvents();
  InstallHooks();
  timerSpy_->start();  // the spy ticks from the moment the window exists
}

QtWindow::~QtWindow() {
  Platform::SetPendingEventsHook({});
  Platform::SetMessageBoxHook({});
}

void QtWindow::BuildPulseFrame() {
  fPulse_ = MakeFrame(this, "fPulse", "ZAV Pulse control", Layout::kPulseFrame);
  sPulse_ = Place(new PulseSlider(fPulse_), "sPulse", Layout::kSlider);
  sPulse_->setRange(1, 2000);
  sPulse_->setTickInterval(100);
  sPulse_->setValue(1);
  label1_ = MakeLabel(fPulse_, "Label1", "Fast reaction", Layout::kFastLabel);
  label2_ = MakeLabel(fPulse_, "Label2", "Suspend", Layout::kSuspendLabel);
  label2_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lRefresh_[0] = Place(new RefreshLabel(fPulse_), "lRefresh0", Layout::kPulseRefresh);
  tPulse_ = Place(new QLineEdit(fPulse_), "tPulse", Layout::kPulseText);
  cExtreme_ = Place(new QCheckBox("Extreme", fPulse_), "cExtreme", Layout::kExtreme);
  label3_ = MakeLabel(fPulse_, "Label3", kExplanationText, Layout::kExplanation);
  label3_->setWordWrap(true);
  label3_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QtWindow::BuildSpyFrame() {
  frame1_ = MakeFrame(this, "Frame1", "Application interface spy", Layout::kSpyFrame);
  lInterfaces_ = Place(new QListWidget(frame1_), "lInterfaces", Layout::kInterfaces);
  lInterfaces_->setSelectionMode(QAbstractItemView::SingleSelection);
  label4_ = MakeLabel(frame1_, "Label4", "Size:", Layout::kSizeLabel);
  lSize_ = MakeLabel(frame1_, "lSize", "0", Layout::kSize);
  label5_ = MakeLabel(frame1_, "Label5", "Modified:", Layout::kModifiedLabel);
  lModified_ = MakeLabel(frame1_, "lModified", "", Layout::kModified);
  lRefresh_[1] = Place(new RefreshLabel(frame1_), "lRefresh1", Layout::kSpyRefresh);
  cContens_ = Place(new QCheckBox("View contens", frame1_), "cContens", Layout::kViewContents);
  tContens_ = Place(new QTextEdit(frame1_), "tContens", Layout::kContents);
  tContens_->setReadOnly(true);
  tContens_->setAcceptRichText(false);
  tContens_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  timerSpy_ = new QTimer(this);
  timerSpy_->setObjectName("timerSpy");
  timerSpy_->setInterval(1000);
}

// Scroll shows the rate at every move the user makes; Change writes the value once the user
// has set it: at once for keys, the wheel and clicks on the track, at the end of a drag (the
// release is a Click, which runs Change, or, let go outside the slider, Change itself). Values
// placed by code raise neither.
void QtWindow::ConnectPulseEvents() {
  connect(sPulse_, &QSlider::valueChanged, this, [this] {
    if (placing_ > 0) return;
    PulseScroll(*this);
    if (!sPulse_->isSliderDown()) PulseChange(*this);
  });
  connect(sPulse_, &PulseSlider::clicked, this, [this] { PulseClick(*this); });
  connect(sPulse_, &PulseSlider::dragEnded, this, [this] { PulseChange(*this); });
  connect(cExtreme_, &QCheckBox::toggled, this, [this] { ExtremeClick(*this); });
  for (int index = 0; index < 2; ++index) {
    RefreshLabel* label = lRefresh_[index];
    connect(label, &RefreshLabel::mouseDown, this,
            [this, index] { RefreshMouseDown(*this, index); });
    connect(label, &RefreshLabel::mouseUp, this, [this, index] { RefreshMouseUp(*this, index); });
    connect(label, &RefreshLabel::clicked, this, [this, index] { RefreshClick(*this, index); });
  }
}

// A click on the list ticks once: on the change of selection it makes, or, when it leaves the
// selection as it was, on its release. Keys that move the selection tick too.
void QtWindow::ConnectSpyEvents() {
  lInterfaces_->viewport()->installEventFilter(this);
  connect(lInterfaces_, &QListWidget::itemSelectionChanged, this,
          [this] { InterfacesClick(*this); });
  connect(lInterfaces_, &QListWidget::itemClicked, this, [this] {
    if (SelectedRow() == rowAtPress_) InterfacesClick(*this);
  });
  connect(timerSpy_, &QTimer::timeout, this, [this] { SpyTimer(*this); });
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lInterfaces_->viewport() && event->type() == QEvent::MouseButtonPress) {
    rowAtPress_ = SelectedRow();
  }
  return QWidget::eventFilter(watched, event);
}

void QtWindow::InstallHooks() {
  Platform::SetPendingEventsHook([] { QCoreApplication::processEvents(); });
  Platform::SetMessageBoxHook([this](const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, FromCodePage(title), LinesFromCodePage(text),
                    QMessageBox::Ok, this);
    box.exec();
  });
}

void QtWindow::closeEvent(QCloseEvent* event) {
  WindowUnload(*this);
  event->accept();
}

}  // namespace Wrenview
