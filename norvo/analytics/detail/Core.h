// The SDK core pieces the log model reads.
#pragma once

#include "norvo/core/AdType.h"
#include "norvo/core/ExecState.h"
#include "norvo/core/InAppData.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NPlayerInfoRepo.h"
#include "norvo/core/NTime.h"
#include "norvo/core/NorvoAdvertisingId.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/util/JsonUtil.h"
#include "norvo/util/NDateTime.h"
