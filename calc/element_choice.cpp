/*
 * Maps a choice to its key and to its display text, and a key back to its choice.
 */
#include "calc/element_choice.h"

QString ElementChoiceKey(ElementChoice choice) {
  return choice == ElementChoice::kList ? QStringLiteral("list") : QStringLiteral("proportional");
}

bool ElementChoiceFromKey(const QString& key, ElementChoice& out) {
  // Comparing against ElementChoiceKey keeps both directions in step; without a match `out` keeps
  // its old value.
  for (const ElementChoice choice : {ElementChoice::kList, ElementChoice::kProportional})
    if (key == ElementChoiceKey(choice)) {
      out = choice;
      return true;
    }
  return false;
}

QString ElementChoiceText(ElementChoice choice) {
  return choice == ElementChoice::kList ? QStringLiteral("по списку элементов (как задано)")
                                        : QStringLiteral("пропорционально интенсивностям");
}
