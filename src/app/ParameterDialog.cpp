// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ParameterDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace hibiki::app {
namespace {

// Sliders of non-integer values move in this many steps over the range.
constexpr int kSliderSteps = 1000;

}  // namespace

// The widgets hold the values while the dialog is open. Each parameter adds one reader that
// fetches its number from the box, and params is written from these after OK; Cancel leaves it
// untouched.
bool EditParametersDialog(QWidget* parent, const std::string& title,
                          std::vector<TUiParameter>& params) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromStdString(title));
  auto* outer = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  std::vector<std::function<double()>> readers;
  for (const TUiParameter& p : params) {
    auto* row = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal, &dialog);
    slider->setMinimumWidth(220);
    row->addWidget(slider, 1);
    // The limits may come in either order; std::clamp and the ranges below need the smaller first.
    const double lo = std::min(p.minimum, p.maximum), hi = std::max(p.minimum, p.maximum);
    const double value = std::clamp(p.value, lo, hi);
    if (p.integer) {
      auto* box = new QSpinBox(&dialog);
      box->setRange(static_cast<int>(lo), static_cast<int>(hi));
      slider->setRange(static_cast<int>(lo), static_cast<int>(hi));
      box->setValue(static_cast<int>(std::lround(value)));
      slider->setValue(box->value());
      // Slider and box set each other. This ends by itself, since setting an unchanged value sends
      // no signal.
      QObject::connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
      QObject::connect(box, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
      row->addWidget(box);
      readers.push_back([box] { return static_cast<double>(box->value()); });
    } else {
      auto* box = new QDoubleSpinBox(&dialog);
      box->setDecimals(3);
      box->setRange(lo, hi);
      box->setSingleStep((hi - lo) / 100.0);
      box->setValue(value);
      slider->setRange(0, kSliderSteps);
      const auto toSlider = [lo, hi](double v) {
        // In a range of 0 to 2, the value 0.5 becomes step 250 of 1000. Equal limits give 0 and
        // avoid a division by zero.
        return hi > lo ? static_cast<int>(std::lround((v - lo) / (hi - lo) * kSliderSteps)) : 0;
      };
      // Set before the signals are connected, so the starting value in the box is not rounded to a
      // slider step.
      slider->setValue(toSlider(value));
      QObject::connect(slider, &QSlider::valueChanged, box, [box, lo, hi](int step) {
        box->setValue(lo + (hi - lo) * step / kSliderSteps);
      });
      QObject::connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), slider,
                       [slider, toSlider](double v) {
                         // The slider is coarser than the box. In a range of 0 to 10, a typed
                         // 1.234 becomes step 123; unblocked, the slider would send back 1.23 and
                         // overwrite it.
                         const QSignalBlocker block(slider);
                         slider->setValue(toSlider(v));
                       });
      row->addWidget(box);
      readers.push_back([box] { return box->value(); });
    }
    form->addRow(QString::fromStdString(p.label.empty() ? p.key : p.label), row);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  outer->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The loop added exactly one reader per parameter, so the indices match. The boxes are still
  // alive here, as the dialog owns them.
  for (size_t i = 0; i < params.size(); ++i) params[i].value = readers[i]();
  return true;
}

}  // namespace hibiki::app
