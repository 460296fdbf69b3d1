// SPDX-License-Identifier: GPL-3.0-or-later
// The look the tool windows share with the editor's main window: its pale
// blue background, framed groups with blue titles, and section titles.
#pragma once

class QLabel;
class QWidget;

namespace apparence
{

void habiller(QWidget *fenetre);
// A label shown as the title of the section below it.
void titreSection(QLabel *label);
// A frame drawn as the editor draws its groups (objectName "cadre").
void cadre(QWidget *w);

} // namespace apparence
