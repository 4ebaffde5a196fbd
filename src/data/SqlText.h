#pragma once

// Names and values in the SQL statements the windows build, quoted as the engine quotes its
// own (engine/SqlQuoting.h), so that nothing typed or stored can end the quotes early.
#include "system/String.h"

String SqlIdentifier(const String& name);
String SqlLiteral(const String& text);
