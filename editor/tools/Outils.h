// The editor's tools (search, import file, transfer, media, printing,
// text export), connected to the buttons of the main window.
#pragma once

class FormEdit;

// Connects the tool buttons of `fenetre` to their windows and actions.
void brancherOutils(FormEdit &fenetre);
