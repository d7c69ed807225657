-- Reads lines of "name = value" and answers them as a table.
local function parse_settings(lines)
  local settings = {}
  for _, line in ipairs(lines) do
    local name, value = line:match("^%s*([%w_]+)%s*=%s*(.-)%s*$")
    if name then
      settings[name] = tonumber(value) or value
    end
  end
  return settings
end

local found = parse_settings({ "width = 900", "height = 600", "title = Quenzil" })
for name, value in pairs(found) do
  print(name, value)
end
