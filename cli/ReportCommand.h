#ifndef REPORTCOMMAND_H
#define REPORTCOMMAND_H

// nivaro-cli report LOG[=LABEL]... [--ref LAT,LON[,H]] [--ttff CSV]... -o REPORT.html: the
// evaluation report of recorded logs and TTFF series, with REPORT.json beside it.
int runReport(int argc, char **argv);

#endif // REPORTCOMMAND_H
