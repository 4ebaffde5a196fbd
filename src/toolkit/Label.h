/*
 * Adds nothing to TCustomLabel but a name, inheriting its constructors unchanged.
 */
#pragma once

#include "toolkit/CustomLabel.h"

class TLabel : public TCustomLabel
{
public:
    using TCustomLabel::TCustomLabel;
};
