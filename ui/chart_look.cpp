#include "app/mfUnit.h"

void TForm1::SetUpChart() {}
