/*
 * Stores the picked id, without checking it, in the process-wide gacha service.
 */
#include "gacha/GachaSelect.h"

#include "core/GameManager.h"
#include "gacha/GachaService.h"

void GachaSelect::SelectGacha(int _num) { SVC::Gacha().CurrentGachaId = _num; }
