#pragma once

// The bank's return file: reading it for one beneficiary (leitura.h) and
// applying the occurrences to the live and cleaned-up titles of that
// beneficiary (apropriacao.h), with what both say (textos.h).

#include "returnfile/apropriacao.h"
#include "returnfile/leitura.h"
#include "returnfile/textos.h"
