// Where the regional settings come from (filled in with LoadRegionalFormats).
#pragma once
