#pragma once

// Installs the window layer's access alert: a warning with two buttons, run
// modally with the program brought to the front.
void installAccessAlert();
