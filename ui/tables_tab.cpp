#include "app/mfUnit.h"

void TForm1::TabSheet2Show(TObject*) {}
void TForm1::Button1Click(TObject*) {}
