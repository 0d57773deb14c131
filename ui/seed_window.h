// "Начальное число…": whether runs start from the clock's seed at start-up or from a
// random state the user sets.
#pragma once

#include <QRadioButton>
#include <cstdint>
#include <optional>

#include "platform/forms.h"

class Tform_seed : public TForm {
  Q_OBJECT
 public:
  // `set` is the state set now, if any; `next` the state the next run starts from.
  Tform_seed(QWidget* owner, std::optional<std::uint32_t> set, std::uint32_t next);

  // After ShowModal: whether OK closed the window, and the state set then.
  bool Accepted() const { return accepted_; }
  std::optional<std::uint32_t> Seed() const { return seed_; }

  void btn_okClick(TObject* Sender);
  void btn_cancelClick(TObject* Sender);

  QRadioButton* radio_seed_clock;
  QRadioButton* radio_seed_set;
  TEdit* edit_seed;
  TButton* btn_ok;
  TButton* btn_cancel;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool accepted_ = false;
  std::optional<std::uint32_t> seed_;
};
