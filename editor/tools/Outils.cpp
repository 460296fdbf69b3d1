#include "Outils.h"

#include "FormEdit.h"

void brancherOutils(FormEdit &) {}
