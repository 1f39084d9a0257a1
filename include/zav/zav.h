#pragma once

// Every public header of the ZAV library at once.

#include "zav/version.h"

#include "zav/data.h"
#include "zav/file.h"
#include "zav/host.h"
#include "zav/io.h"
#include "zav/layout.h"
#include "zav/leftovers.h"
#include "zav/log.h"
#include "zav/root.h"
#include "zav/status.h"
#include "zav/text.h"
#include "zav/text_pair.h"
