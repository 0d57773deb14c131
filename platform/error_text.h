// The text an error is shown with, in a box or on the command line.
#pragma once

#include <QString>

// The message with a full stop added when its last character sorts after ".".
QString ErrorBoxText(const QString& message);
