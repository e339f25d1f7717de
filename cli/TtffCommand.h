#ifndef TTFFCOMMAND_H
#define TTFFCOMMAND_H

// nivaro-cli ttff: a TTFF series on a receiver port, the same campaign as the console's window.
int runTtff(int argc, char **argv);

#endif // TTFFCOMMAND_H
