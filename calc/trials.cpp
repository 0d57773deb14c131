#include "app/mfUnit.h"

void TForm1::Simulate(int, int, int) {}
void TForm1::FailRandomItem(ConnMatrix&, FailureItem*, double&, int) {}
