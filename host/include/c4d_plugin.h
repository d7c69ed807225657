// Plugin registry and the plugin entry of the host SDK layer.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_description.h"
#include "c4d_file.h"
#include "c4d_string.h"

enum PLUGINTYPE
{
  PLUGINTYPE_ANY = 0,
  PLUGINTYPE_COMMAND = 4,
  PLUGINTYPE_OBJECT = 5,
  PLUGINTYPE_TAG = 6,
  PLUGINTYPE_LIBRARY = 12,
  PLUGINTYPE_CUSTOMGUI = 18,
  PLUGINTYPE_CUSTOMDATATYPE = 19,
  PLUGINTYPE_PREFS = 35,
};

class CustomGuiData;
// A node the host made from a plugin's node data: its type is the plugin's id.
class GeListNode
{
public:
  explicit GeListNode(Int32 type = 0) : m_type(type) {}
  Int32 GetType() const { return m_type; }

private:
  Int32 m_type;
};

// The plugin side of a node the host makes from a registered plugin (a preference page, for
// one): the host calls Init once the node exists.
class NodeData
{
public:
  virtual ~NodeData() = default;
  virtual Bool Init(GeListNode* node) { (void)node; return true; }
  // The host's description and parameter calls; the host's own handling answers true.
  virtual Bool GetDDescription(GeListNode* node, Description* description, DESCFLAGS_DESC& flags);
  virtual Bool GetDParameter(GeListNode* node, const DescID& id, GeData& value, DESCFLAGS_GET& flags);
  virtual Bool SetDParameter(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_SET& flags);
  virtual Bool GetDEnabling(GeListNode* node, const DescID& id, const GeData& value, DESCFLAGS_ENABLE flags,
                            const BaseContainer* itemDescription);
};

// A registered plugin as the host keeps it.
class BasePlugin
{
public:
  Int32 GetID() const { return m_id; }
  PLUGINTYPE GetPluginType() const { return m_type; }
  const String& GetName() const { return m_name; }
  Int32 GetInfo() const { return m_info; }
  // The plugin module's file (the folder the loader was given).
  const Filename& GetFilename() const { return m_file; }

  // Custom GUI plugins: the data object handed over at registration (owned by the host).
  CustomGuiData* GetCustomGuiData() const { return m_customGui; }

  BasePlugin(Int32 id, PLUGINTYPE type, const String& name, Int32 info, const Filename& file)
    : m_id(id), m_type(type), m_name(name), m_info(info), m_file(file) {}
  ~BasePlugin();
  BasePlugin(const BasePlugin&) = delete;
  BasePlugin& operator=(const BasePlugin&) = delete;

private:
  friend Bool RegisterCustomGuiPlugin(const String&, Int32, CustomGuiData*);
  Int32 m_id;
  PLUGINTYPE m_type;
  String m_name;
  Int32 m_info;
  Filename m_file;
  CustomGuiData* m_customGui = nullptr;
};
using CUSTOMGUIPLUGIN = BasePlugin;

// The first registered plugin with this id and type (PLUGINTYPE_ANY: any type), or null.
BasePlugin* FindPlugin(Int32 id, PLUGINTYPE type);

// Function libraries: a record that starts with this header, installed under an id.
struct C4DLibrary
{
  Int32 size;
  Int32 version;
};
// Installs `lib` under `id`; the host keeps the pointer. Refused (false) for a null
// record, a size below the header, or an id already installed with the same or a
// higher version.
Bool InstallLibrary(Int32 id, C4DLibrary* lib, Int32 version, Int32 size);
// The library installed under `id` when its version is at least `minVersion`, else null.
C4DLibrary* FindLibrary(Int32 id, Int32 minVersion = 0);

// Custom GUI property table rows, ended by a row with type CUSTOMTYPE_END.
enum : Int32
{
  CUSTOMTYPE_END = 0,
  CUSTOMTYPE_FLAG = 1,
  CUSTOMTYPE_LONG = 2,
  CUSTOMTYPE_REAL = 3,
  CUSTOMTYPE_STRING = 4,
};
struct CustomProperty
{
  Int32 type;
  Int32 id;
  const Char* ident;
};

class CDialog;  // the host's handle of a custom GUI dialog

// Data object of a custom GUI plugin: the host asks it for its id, resource symbol,
// property table and data types at registration, and makes and frees the GUI's dialogs
// through it.
class CustomGuiData
{
public:
  virtual ~CustomGuiData() = default;
  virtual Int32 GetId() = 0;
  virtual CDialog* Alloc(const BaseContainer& settings) = 0;
  virtual void Free(CDialog* dialog, void* userData) = 0;
  virtual const Char* GetResourceSym() = 0;
  virtual CustomProperty* GetProperties() = 0;
  // Points `table` at the data type ids the GUI can show and answers their count.
  virtual Int32 GetResourceDataType(Int32*& table) = 0;

  // The plugin record this object was registered with (null before registration).
  CUSTOMGUIPLUGIN* GetPlugin() const { return m_plugin; }

private:
  friend Bool RegisterCustomGuiPlugin(const String&, Int32, CustomGuiData*);
  CUSTOMGUIPLUGIN* m_plugin = nullptr;
};

// Registers a custom GUI under the id its data object answers. The host owns `data`
// from then on, also when it refuses (null data, an id of 0 or below, an id already
// registered as a custom GUI, or no resource symbol): the data is then deleted.
Bool RegisterCustomGuiPlugin(const String& name, Int32 info, CustomGuiData* data);

// Preference pages: the allocator makes the page's node data.
using DataAllocator = NodeData*();
// Registers a preference page; refused for an id of 0 or below, a null allocator or an
// id already registered as a page.
Bool RegisterPreferencePlugin(Int32 id, DataAllocator* allocator, const String& name,
                              const String& description, Int32 parentId, Int32 sortId);
// The allocator of a registered preference page, or null.
DataAllocator* FindPreferencePage(Int32 id);

// The plugin's entry, as the host calls it.
using PluginEntry = Int32 (*)(Int32 action, void* p1, void* p2, void* p3);

// Actions the host passes to the entry.
enum : Int32
{
  C4DPL_INIT_SYS = 1,      // p1: const C4D_HostFunctions*, p2: const Filename* plugin folder
  C4DPL_INIT = 2,          // start the plugin
  C4DPL_END = 3,           // end the plugin
  C4DPL_INIT_VERSION = 4,  // answer the SDK layer's version
  C4DPL_MESSAGE = 6,       // p1: the message id (as a pointer-sized integer), p2: its data
};

// Messages passed with C4DPL_MESSAGE.
enum : Int32
{
  C4DPL_STARTACTIVITY = 1000,
  C4DPL_ENDACTIVITY = 1001,
  C4DPL_ENDPROGRAM = 1008,
};

// The host's function table handed over at C4DPL_INIT_SYS.
struct C4D_HostFunctions
{
  Int32 apiVersion;
};
// Lowest host API version the SDK layer accepts, and the SDK layer's own version.
constexpr Int32 API_VERSION_MINIMUM = 16000;
constexpr Int32 SDK_LAYER_VERSION = 5;

// What the SDK layer answers the host:
// - C4DPL_INIT_SYS: keeps the function table and the plugin folder; -3 when the table is
//   null, its API version is below API_VERSION_MINIMUM, or the folder is null or empty;
//   else 1.
// - C4DPL_INIT: calls PluginStart; 1 when it answers true, else 0.
// - C4DPL_END: calls PluginEnd, drops the table and folder; 1.
// - C4DPL_MESSAGE: calls PluginMessage(id, data); 1 for true, -1 for false.
// - C4DPL_INIT_VERSION: SDK_LAYER_VERSION. Any other action: -1.
struct PluginFunctions
{
  Bool (*start)();
  void (*end)();
  Bool (*message)(Int32 id, void* data);
};
namespace host
{
// The SDK layer's c4d_main: a plugin's exported entry forwards to it with its own
// PluginStart, PluginEnd and PluginMessage:
//   Int32 c4d_main(Int32 a, void* p1, void* p2, void* p3)
//   { return host::SdkPluginMain(a, p1, p2, p3, {PluginStart, PluginEnd, PluginMessage}); }
Int32 SdkPluginMain(Int32 action, void* p1, void* p2, void* p3, const PluginFunctions& plugin);
}
