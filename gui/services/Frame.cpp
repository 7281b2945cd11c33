/*
 * Gives a frame an empty field name unless its subclass overrides it.
 */
#include "Frame.h"

Frame::Frame(QWidget* parent) : QWidget(parent) {}

QString Frame::NomeCampoFrame() const
{
    return {};
}
