#pragma once

// Makes the data folder ready for the loading sequence: creates it when it does not
// exist, and creates from their base schema (brought to the current version) the
// general database, the template and the bull library that are missing from it.
void PreparaPastaDados();
