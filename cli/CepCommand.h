#ifndef CEPCOMMAND_H
#define CEPCOMMAND_H

// nivaro-cli cep LOG --ref LAT,LON[,H]: the CEP analysis of a recorded log as one JSON object.
int runCep(int argc, char **argv);

#endif // CEPCOMMAND_H
