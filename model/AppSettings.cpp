/*
 * Defines the single settings record, whose fields start from the initialisers in its declaration.
 */
#include "model/AppSettings.h"

AppSettingsRecord AppSettings;
