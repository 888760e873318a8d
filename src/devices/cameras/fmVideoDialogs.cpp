/*
 * Builds the two device dialogs behind the capture window's "Video Format..." and "Video
 * Display..." menu items. TfrmVideoFormat lists the device's formats in the order given and maps
 * the chosen row back to that list. TfrmVideoDisplay builds one editor per picture control and
 * sends each change to the device at once through the Setter. Because of this, cancelling has to
 * write the values back rather than simply discard them. Both dialogs end with the same OK/Cancel
 * row, made by addOkCancel.
 */
#include "devices/cameras/fmVideoDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/modalform.h"

namespace {

// OK and Cancel at the bottom right of a dialog.
void addOkCancel(TOrnThemeForm *form, QBoxLayout *layout, QPushButton *extra = nullptr) {
  // An optional extra button sits at the left, and the stretch pushes OK and Cancel to the right
  // edge.
  auto *row = new QHBoxLayout;
  if (extra) row->addWidget(extra);
  row->addStretch(1);
  auto *ok = new QPushButton(QStringLiteral("OK"), form);
  auto *cancel = new QPushButton(QStringLiteral("Cancel"), form);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  hv::ui::setButtonModalResult(ok, hv::ui::mrOk);
  hv::ui::setButtonModalResult(cancel, hv::ui::mrCancel);
  form->setCancelButton(cancel);
  form->setDefaultButton(ok);
}

}  // namespace

TfrmVideoFormat::TfrmVideoFormat(const QList<hv::cameras::VideoFormatInfo> &formats, const QString &currentSize,
                                 const QString &currentSubtype, QWidget *parent)
    : TOrnThemeForm(parent), formats_(formats) {
  setWindowTitle(QStringLiteral("Video Format"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  auto *layout = new QVBoxLayout(this);
  auto *label = new QLabel(QStringLiteral("&Formats of the device (size and subtype):"), this);
  lstFormats = new QListWidget(this);
  label->setBuddy(lstFormats);
  layout->addWidget(label);
  layout->addWidget(lstFormats);
  // Rows are added in the same order as formats_, so a row index is also an index into formats_.
  // chosen() depends on this.
  for (const hv::cameras::VideoFormatInfo &f : formats_) {
    lstFormats->addItem(hv::cameras::sizeName(f.size) + QStringLiteral("  ") + f.subtype);
    // Preselects the first row whose size matches and whose subtype matches; an empty current
    // subtype accepts any subtype. For example, with size "640x480" and no subtype, the first
    // 640x480 row is chosen. The currentRow() < 0 test keeps later matches from overriding it.
    if (hv::cameras::sizeName(f.size) == currentSize && (currentSubtype.isEmpty() || f.subtype == currentSubtype) &&
        lstFormats->currentRow() < 0)
      lstFormats->setCurrentRow(lstFormats->count() - 1);
  }
  // When nothing matched, the first format is selected, so OK always returns a format while the
  // list is non-empty.
  if (lstFormats->currentRow() < 0 && lstFormats->count() > 0) lstFormats->setCurrentRow(0);
  addOkCancel(this, layout);
}

hv::cameras::VideoFormatInfo TfrmVideoFormat::chosen() const {
  const int row = lstFormats->currentRow();
  // Returns an empty VideoFormatInfo when no row is selected or the row is out of range.
  return row >= 0 && row < formats_.size() ? formats_[row] : hv::cameras::VideoFormatInfo{};
}

TfrmVideoDisplay::TfrmVideoDisplay(const QList<hv::cameras::VideoControl> &controls, Setter set, QWidget *parent)
    : TOrnThemeForm(parent), controls_(controls), set_(std::move(set)) {
  setWindowTitle(QStringLiteral("Video Display"));
  setFormPosition(hv::ui::FormPosition::MainFormCenter);
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  layout->addLayout(form);
  QList<std::function<void()>> resets;
  if (controls_.isEmpty()) form->addRow(new QLabel(QStringLiteral("The device has no picture controls."), this));
  // Each control value is sent to the device as soon as it changes. The defaults for the Defaults
  // button are gathered as reset closures.
  for (const hv::cameras::VideoControl &c : controls_) {
    const quint32 id = c.id;
    // On/off controls become a check box that sends 1 or 0.
    if (c.boolean) {
      auto *box = new QCheckBox(this);
      box->setChecked(c.value != 0);
      connect(box, &QCheckBox::toggled, this, [this, id](bool on) { set_(id, on ? 1 : 0); });
      resets << [box, c] { box->setChecked(c.defaultValue != 0); };
      form->addRow(c.name, box);
      continue;
    }
    auto *row = new QHBoxLayout;
    auto *slider = new QSlider(Qt::Horizontal, this);
    auto *spin = new QSpinBox(this);
    slider->setRange(c.minimum, c.maximum);
    slider->setSingleStep(c.step);
    spin->setRange(c.minimum, c.maximum);
    spin->setSingleStep(c.step);
    slider->setValue(c.value);
    spin->setValue(c.value);
    slider->setMinimumWidth(200);
    // The slider and spin box feed each other. The loop ends because setValue with an unchanged
    // value emits nothing. Only the slider calls set_, so a spin-box edit reaches the device once,
    // through the slider.
    connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    connect(slider, &QSlider::valueChanged, this, [this, id](int v) { set_(id, v); });
    // A reset moves only the slider; the spin box and the device follow through the connections
    // above.
    resets << [slider, c] { slider->setValue(c.defaultValue); };
    row->addWidget(slider, 1);
    row->addWidget(spin);
    form->addRow(c.name, row);
  }
  auto *defaults = new QPushButton(QStringLiteral("&Defaults"), this);
  defaults->setEnabled(!controls_.isEmpty());
  connect(defaults, &QPushButton::clicked, this, [resets] {
    for (const auto &r : resets) r();
  });
  addOkCancel(this, layout, defaults);
}

void TfrmVideoDisplay::done(int r) {
  // On any result other than OK, each control is written back to the value it had when the dialog
  // was built, undoing the changes already sent.
  if (r != hv::ui::mrOk)
    for (const hv::cameras::VideoControl &c : controls_) set_(c.id, c.value);
  TOrnThemeForm::done(r);
}
