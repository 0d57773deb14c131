// Start-up: the application, the two forms and the message loop inside one guard.
#pragma once

// Runs `steps` inside the start-up guard: an Exception is shown in the error box,
// any other exception as an error box with an empty text. Always returns 0.
int GuardedStartUp(void (*steps)());

// Application start, Qt's Russian texts, a proportional font, Form1, form_about, the message loop.
void StartUpSteps();

// Qt's own texts (its dialogs, the fields' context menus) in Russian whatever the locale:
// the program speaks Russian. False when Qt's Russian translations are not installed.
bool LoadQtTranslations();

// A proportional font for the windows where the default one resolves to a monospace
// font, as the generic sans-serif can on a bare system: DejaVu Sans, else Liberation Sans.
void UseProportionalFont();
