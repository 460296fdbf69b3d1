/*
 * Background, figure and icon generators that write no files and always return true.
 */
#include "Media.h"
bool writeBackgrounds(const QString &)
{
    return true;
}
bool writeFigures(const QString &)
{
    return true;
}
bool writeIcons(const QString &)
{
    return true;
}
