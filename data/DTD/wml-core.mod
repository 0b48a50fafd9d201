<!-- Wireless Markup Language, the element and attribute models shared by WML 1.1, 1.2 and 1.3.
     Written for Zembra from the published language definition. A version's driver file may
     declare the switches below before this module is read:
       %WML12.features;  INCLUDE for 1.2 and later (pre, accesskey, enctype)
       %WML13.features;  INCLUDE for 1.3 (cache-control on go) -->

<!ENTITY % WML12.features "IGNORE">
<!ENTITY % WML13.features "IGNORE">

<!ENTITY % length  "CDATA">
<!ENTITY % vdata   "CDATA">
<!ENTITY % HREF    "%vdata;">
<!ENTITY % boolean "(true|false)">
<!ENTITY % number  "NMTOKEN">
<!ENTITY % coreattrs "id ID #IMPLIED class CDATA #IMPLIED">
<!ENTITY % langattr "xml:lang NMTOKEN #IMPLIED">

<![%WML12.features;[
<!ENTITY % accesskey "accesskey %vdata; #IMPLIED">
<!ENTITY % card.pre "| pre">
<!ENTITY % go.enctype "enctype CDATA 'application/x-www-form-urlencoded'">
]]>
<![%WML13.features;[
<!ENTITY % go.cache "cache-control (no-cache) #IMPLIED">
]]>
<!ENTITY % accesskey "">
<!ENTITY % card.pre "">
<!ENTITY % go.enctype "">
<!ENTITY % go.cache "">

<!ENTITY % emph   "em | strong | b | i | u | big | small">
<!ENTITY % layout "br">
<!ENTITY % text   "#PCDATA | %emph;">
<!ENTITY % flow   "%text; | %layout; | img | anchor | a | table">
<!ENTITY % task   "go | prev | noop | refresh">
<!ENTITY % navelmts "do | onevent">
<!ENTITY % fields "%flow; | input | select | fieldset">
<!ENTITY % cardev
    "onenterforward %HREF; #IMPLIED
     onenterbackward %HREF; #IMPLIED
     ontimer %HREF; #IMPLIED">

<!ELEMENT wml (head?, template?, card+)>
<!ATTLIST wml %langattr; %coreattrs;>

<!ELEMENT card (onevent*, timer?, (do | p %card.pre;)*)>
<!ATTLIST card
    title %vdata; #IMPLIED
    newcontext %boolean; "false"
    ordered %boolean; "true"
    %langattr; %cardev; %coreattrs;>

<!ELEMENT do (%task;)>
<!ATTLIST do
    type CDATA #REQUIRED
    label %vdata; #IMPLIED
    name NMTOKEN #IMPLIED
    optional %boolean; "false"
    %langattr; %coreattrs;>

<!ELEMENT onevent (%task;)>
<!ATTLIST onevent type CDATA #REQUIRED %coreattrs;>

<!ELEMENT head (access | meta)+>
<!ATTLIST head %coreattrs;>

<!ELEMENT template (%navelmts;)*>
<!ATTLIST template %cardev; %coreattrs;>

<!ELEMENT access EMPTY>
<!ATTLIST access domain CDATA #IMPLIED path CDATA #IMPLIED %coreattrs;>

<!ELEMENT meta EMPTY>
<!ATTLIST meta
    http-equiv CDATA #IMPLIED
    name CDATA #IMPLIED
    forua %boolean; #IMPLIED
    content CDATA #REQUIRED
    scheme CDATA #IMPLIED
    %coreattrs;>

<!ELEMENT go (postfield | setvar)*>
<!ATTLIST go
    href %HREF; #REQUIRED
    sendreferer %boolean; "false"
    method (post|get) "get"
    accept-charset CDATA #IMPLIED
    %go.enctype; %go.cache; %coreattrs;>

<!ELEMENT prev (setvar)*>
<!ATTLIST prev %coreattrs;>
<!ELEMENT refresh (setvar)*>
<!ATTLIST refresh %coreattrs;>
<!ELEMENT noop EMPTY>
<!ATTLIST noop %coreattrs;>

<!ELEMENT postfield EMPTY>
<!ATTLIST postfield name %vdata; #REQUIRED value %vdata; #REQUIRED %coreattrs;>
<!ELEMENT setvar EMPTY>
<!ATTLIST setvar name %vdata; #REQUIRED value %vdata; #REQUIRED %coreattrs;>

<!ELEMENT select (optgroup | option)+>
<!ATTLIST select
    title %vdata; #IMPLIED
    name NMTOKEN #IMPLIED
    value %vdata; #IMPLIED
    iname NMTOKEN #IMPLIED
    ivalue %vdata; #IMPLIED
    multiple %boolean; "false"
    tabindex %number; #IMPLIED
    %accesskey; %langattr; %coreattrs;>

<!ELEMENT optgroup (optgroup | option)+>
<!ATTLIST optgroup title %vdata; #IMPLIED %langattr; %coreattrs;>

<!ELEMENT option (#PCDATA | onevent)*>
<!ATTLIST option
    value %vdata; #IMPLIED
    title %vdata; #IMPLIED
    onpick %HREF; #IMPLIED
    %langattr; %coreattrs;>

<!ELEMENT input EMPTY>
<!ATTLIST input
    name NMTOKEN #REQUIRED
    type (text|password) "text"
    value %vdata; #IMPLIED
    format CDATA #IMPLIED
    emptyok %boolean; #IMPLIED
    size %number; #IMPLIED
    maxlength %number; #IMPLIED
    tabindex %number; #IMPLIED
    title %vdata; #IMPLIED
    %accesskey; %langattr; %coreattrs;>

<!ELEMENT fieldset (%fields; | do)*>
<!ATTLIST fieldset title %vdata; #IMPLIED %langattr; %coreattrs;>

<!ELEMENT timer EMPTY>
<!ATTLIST timer name NMTOKEN #IMPLIED value %vdata; #REQUIRED %coreattrs;>

<!ELEMENT img EMPTY>
<!ATTLIST img
    alt %vdata; #REQUIRED
    src %HREF; #REQUIRED
    localsrc %vdata; #IMPLIED
    vspace %length; "0"
    hspace %length; "0"
    align (top|middle|bottom) "bottom"
    height %length; #IMPLIED
    width %length; #IMPLIED
    %langattr; %coreattrs;>

<!ELEMENT anchor (#PCDATA | br | img | go | prev | refresh)*>
<!ATTLIST anchor title %vdata; #IMPLIED %accesskey; %langattr; %coreattrs;>

<!ELEMENT a (#PCDATA | br | img)*>
<!ATTLIST a href %HREF; #REQUIRED title %vdata; #IMPLIED %accesskey; %langattr; %coreattrs;>

<!ELEMENT table (tr)+>
<!ATTLIST table
    title %vdata; #IMPLIED
    align CDATA #IMPLIED
    columns %number; #REQUIRED
    %langattr; %coreattrs;>
<!ELEMENT tr (td)+>
<!ATTLIST tr %coreattrs;>
<!ELEMENT td (%text; | %layout; | img | anchor | a)*>
<!ATTLIST td %langattr; %coreattrs;>

<!ELEMENT em     (%flow;)*>
<!ELEMENT strong (%flow;)*>
<!ELEMENT b      (%flow;)*>
<!ELEMENT i      (%flow;)*>
<!ELEMENT u      (%flow;)*>
<!ELEMENT big    (%flow;)*>
<!ELEMENT small  (%flow;)*>
<!ATTLIST em     %langattr; %coreattrs;>
<!ATTLIST strong %langattr; %coreattrs;>
<!ATTLIST b      %langattr; %coreattrs;>
<!ATTLIST i      %langattr; %coreattrs;>
<!ATTLIST u      %langattr; %coreattrs;>
<!ATTLIST big    %langattr; %coreattrs;>
<!ATTLIST small  %langattr; %coreattrs;>

<!ELEMENT br EMPTY>
<!ATTLIST br %coreattrs;>

<!ELEMENT p (%fields; | do)*>
<!ATTLIST p
    align (left|right|center) "left"
    mode (wrap|nowrap) #IMPLIED
    %langattr; %coreattrs;>

<![%WML12.features;[
<!ELEMENT pre (#PCDATA | a | anchor | do | br | i | b | em | strong | u | input | select)*>
<!ATTLIST pre xml:space CDATA #FIXED "preserve" %coreattrs;>
]]>

<!ENTITY quot "&#34;">
<!ENTITY amp  "&#38;#38;">
<!ENTITY apos "&#39;">
<!ENTITY lt   "&#38;#60;">
<!ENTITY gt   "&#62;">
<!ENTITY nbsp "&#160;">
<!ENTITY shy  "&#173;">
