// The run's options of the menu "Анализ": the random state runs start from and how a
// step picks the failing element; the lines that name them in the exports.
#include <QActionGroup>

#include "app/mfUnit.h"
#include "platform/crt.h"
#include "ui/seed_window.h"

void TForm1::SetUpRunOptions() {
  auto* choices = new QActionGroup(this);
  choices->addAction(action_choice_list);
  choices->addAction(action_choice_proportional);
  action_choice_list->setChecked(true);
}

void TForm1::SetElementChoice(ElementChoice choice) {
  element_choice = choice;
  (choice == ElementChoice::kList ? action_choice_list : action_choice_proportional)
      ->setChecked(true);
}

void TForm1::SetSeed(std::optional<std::uint32_t> seed) {
  if (seed)
    random_source.set_state(*seed);
  else if (set_seed)
    random_source.seed(TimeSeconds());  // back to the clock, as at start-up
  set_seed = seed;
}

void TForm1::action_seedClick(TObject*) {
  Tform_seed window(this, set_seed, random_source.state());
  window.ShowModal();
  if (window.Accepted()) SetSeed(window.Seed());
}

void TForm1::action_choice_listClick(TObject*) {
  SetElementChoice(ElementChoice::kList);
}

void TForm1::action_choice_proportionalClick(TObject*) {
  SetElementChoice(ElementChoice::kProportional);
}

QStringList TForm1::ShownRunLines(QChar separator) const {
  if (!shown_seed) return {};
  return {
      QStringLiteral("Начальное число") + separator + QString::number(*shown_seed),
      QStringLiteral("Выбор отказавшего элемента") + separator + ElementChoiceText(shown_choice)};
}
