// The scheme's nodes and links as children in the accessibility tree, each with its
// name ("узел 3", "связь 2–9") and its tooltip as description.
#pragma once

// Installs the interface for TSchemeView once per process.
void InstallSchemeAccessibility();
