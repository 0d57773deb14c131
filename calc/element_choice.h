// How a trial step picks the element that fails.
#pragma once

#include <QString>

enum class ElementChoice {
  kList,          // walk the item list from its start, one draw per item visited
  kProportional,  // one draw, item i with probability rate_i / sum of the rates
};

// "list", "proportional": the network file's and the command line's words.
QString ElementChoiceKey(ElementChoice choice);
// False when `key` names no choice.
bool ElementChoiceFromKey(const QString& key, ElementChoice& out);
// The menu's words, as the exports and the analysis window name the choice.
QString ElementChoiceText(ElementChoice choice);
