#include "frame/KelvoModel.h"

V_DEFINE_CLASS(KelvoModel, VObject)

KelvoModel::KelvoModel() = default;
KelvoModel::~KelvoModel() = default;

int16_t KelvoModel::closeMap(WfBusProcess*) { return 1; }
void KelvoModel::saveDisplaySettings() {}
