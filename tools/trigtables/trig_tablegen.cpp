// Writes core/trig_tables.h to standard output: trig_tablegen > core/trig_tables.h
#include <cstdio>

#include "tools/trigtables/trig_mpfr.h"

int main() {
    std::fputs(TrigTablesHeader().c_str(), stdout);
    return 0;
}
