// Fonts the program brings in its own folder.
#pragma once

// On Windows, which lacks the Liberation Sans the layouts are made for, registers the
// fonts in the "fonts" folder beside the program; elsewhere the system's fonts serve.
void LoadBundledFonts();
