// The host SDK as the plugin sees it. Topical headers:
//   c4d_basetypes.h     Int32, Float64, Vector, Matrix, BaseTime; FourCC("abcd") makes a
//                       four-character id (first character in the high byte)
//   c4d_memory.h        host allocator: NewMem, NewMemClear, ReallocMem, DeleteMem,
//                       NewObj, DeleteObj, AutoAlloc
//   c4d_string.h        String (code points; UTF-8 and 8-bit conversions)
//   c4d_file.h          Filename, BaseFile, GeFExist, host folders
//   c4d_resource.h      GeResource, the plugin's resource folder (g_resource)
//   c4d_gedata.h        GeData, TriState, CustomDataType, DA_* type ids
//   c4d_basecontainer.h BaseContainer
//   c4d_general.h       GePrint, CallCommand, clock, date, memory statistics, world
//                       preferences, GetInputState and input ids
//   c4d_plugin.h        plugin registry, libraries, custom GUI plugins, preference pages
//                       and the SDK layer's plugin entry
//   c4d_bitmap.h        BaseBitmap (RGB with an alpha channel), IMAGERESULT
//   c4d_clipmap.h       GeClipMap (off-screen drawing, text), font descriptions
//   c4d_gui.h           GeDialog, SubDialog, GeUserArea, layout flags, BFM_* messages
//   c4d_listview.h      GeListView, SimpleListView, BaseSelect
//   c4d_customgui.h     iCustomGui (the registration side is in c4d_plugin.h)
//   c4d_gui_services.h  popup menus, input box, colour and font choosers, clipboard,
//                       screen, mouse pointer
//   c4d_description.h   DescID and DescLevel (custom data CUSTOMDATATYPE_DESCID)
//   c4d_python.h        the Python library: PythonScript, syntax check, lock, calls, errors
//   c4d_basedocument.h  BaseList2D, BaseDocument, GetActiveDocument
//   c4d_coffee.h        the COFFEE engine (Coffee, VALUE, the error container's ids)
//   c4d_basedraw.h      BaseDraw (the viewport's line call)
// The stand-in's own controls for tests and tools are in host/world.h (and host/viewport.h,
// host/python.h).
#pragma once

#include "c4d_basetypes.h"
#include "c4d_memory.h"
#include "c4d_string.h"
#include "c4d_file.h"
#include "c4d_resource.h"
#include "c4d_gedata.h"
#include "c4d_basecontainer.h"
#include "c4d_general.h"
#include "c4d_plugin.h"
#include "c4d_bitmap.h"
#include "c4d_clipmap.h"
#include "c4d_gui.h"
#include "c4d_listview.h"
#include "c4d_customgui.h"
#include "c4d_gui_services.h"
#include "c4d_description.h"
#include "c4d_python.h"
#include "c4d_basedocument.h"
#include "c4d_coffee.h"
#include "c4d_basedraw.h"
