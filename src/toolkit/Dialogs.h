#pragma once

// The common dialogs.
#include "toolkit/FindDialog.h"
#include "toolkit/FontDialog.h"
