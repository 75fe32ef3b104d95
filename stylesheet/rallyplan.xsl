<?xml version="1.0" encoding="UTF-8"?>
<!-- The route sheet: an event document shown as printable pages for the
     organiser, the check crews and the riders, or as CSV. XSLT 1.0, so that
     libxslt, MSXML and the browsers that still apply stylesheets give the same
     sheet; the one extension used is node-set(), which each of them has under
     its own name. Missing elements leave empty cells.

     Numbers are read as rallyplan reads them (white space, a sign, digits:
     "12.5" is 12), and the ride minutes of a check come from its distance and
     average speed as rallyplan computes them, so the totals here agree with
     the ones it reported. The checks are walked once, in blocks of 50 that
     carry the running totals, into one record per check that every part of
     the sheet then reads: the cost grows with the number of checks and the
     depth of the recursion stays small. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" xmlns:msxsl="urn:schemas-microsoft-com:xslt"
                exclude-result-prefixes="exsl msxsl">
  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <!-- Set by rallyplan-sheet from its options; a browser gets the defaults. -->
  <xsl:param name="rows" select="''"/>
  <xsl:param name="first-row" select="0"/>
  <xsl:param name="late" select="60"/>
  <xsl:param name="min-gap" select="5"/>
  <xsl:param name="fuel-range" select="80"/>
  <xsl:param name="max-speed" select="60"/>
  <xsl:param name="format" select="'html'"/>

  <xsl:variable name="event" select="/*[1]"/>
  <!-- The first list of checks, as rallyplan reads it. -->
  <xsl:variable name="start" select="$event/checks[1]/check[1]"/>
  <xsl:variable name="with-rows" select="string(number($rows)) != 'NaN'"/>
  <xsl:variable name="row-first" select="number($first-row)"/>
  <xsl:variable name="row-last" select="number($rows)"/>
  <xsl:variable name="late-limit" select="number($late)"/>
  <xsl:variable name="digits" select="'0123456789'"/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

  <!-- The key time: the start check's opening time, read as rallyplan reads it.
       What it cannot read it takes from the time of day of the run, which is
       not known here but shows in check 1's opening time. -->
  <xsl:variable name="start-clock">
    <xsl:call-template name="clock"><xsl:with-param name="text" select="$start/open"/></xsl:call-template>
  </xsl:variable>
  <xsl:variable name="start-hour">
    <xsl:call-template name="atoi"><xsl:with-param name="text" select="$start/open"/></xsl:call-template>
  </xsl:variable>
  <!-- Check 1's opening time, less its ride minutes, shows it in the document. -->
  <xsl:variable name="first-open">
    <xsl:call-template name="clock"><xsl:with-param name="text" select="$start/following-sibling::check[1]/open"/></xsl:call-template>
  </xsl:variable>
  <xsl:variable name="first-minutes">
    <xsl:call-template name="ride-minutes">
      <xsl:with-param name="distance"><xsl:call-template name="atoi"><xsl:with-param name="text" select="$start/following-sibling::check[1]/distance"/></xsl:call-template></xsl:with-param>
      <xsl:with-param name="speed"><xsl:call-template name="atoi"><xsl:with-param name="text" select="$start/following-sibling::check[1]/average"/></xsl:call-template></xsl:with-param>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="key-clock">
    <xsl:choose>
      <xsl:when test="string($start-clock) != ''"><xsl:value-of select="$start-clock"/></xsl:when>
      <xsl:when test="string($first-open) != ''"><xsl:value-of select="$first-open - $first-minutes"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="number($start-hour) * 60"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:key name="fuel-dump" match="/*/fuel-location" use="normalize-space(fuel)"/>
  <xsl:key name="tt-entry" match="/*/tt-location/tt" use="normalize-space(.)"/>
  <xsl:key name="fuel-used" match="/*/checks/check/fuel" use="normalize-space(.)"/>
  <xsl:key name="tt-used" match="/*/checks/check/description/tt" use="normalize-space(.)"/>
  <xsl:key name="grade" match="/*/checks/check/finish/grade" use="normalize-space(.)"/>

  <xsl:template match="/">
    <xsl:variable name="records">
      <xsl:call-template name="walk"><xsl:with-param name="from" select="$start/following-sibling::check[1]"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="function-available('exsl:node-set')">
        <xsl:call-template name="output"><xsl:with-param name="values" select="exsl:node-set($records)/c"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="function-available('msxsl:node-set')">
        <xsl:call-template name="output"><xsl:with-param name="values" select="msxsl:node-set($records)/c"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <html><body><p>This browser cannot show the route sheet: make it with rallyplan-sheet.</p></body></html>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="output">
    <xsl:param name="values"/>
    <xsl:choose>
      <xsl:when test="$format = 'csv'"><xsl:call-template name="csv"><xsl:with-param name="values" select="$values"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:apply-templates select="$event" mode="sheet"><xsl:with-param name="values" select="$values"/></xsl:apply-templates></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===== Reading numbers and times ===== -->

  <!-- The text that atoi reads at the start of $text: white space, a sign and
       digits; empty when there are no digits. -->
  <xsl:template name="number-prefix">
    <xsl:param name="text"/>
    <xsl:variable name="t" select="string($text)"/>
    <xsl:variable name="first" select="substring(normalize-space($t), 1, 1)"/>
    <xsl:if test="$first != ''">
      <xsl:variable name="lead" select="substring-before($t, $first)"/>
      <xsl:variable name="s" select="concat($first, substring-after($t, $first))"/>
      <xsl:variable name="signed" select="$first = '-' or $first = '+'"/>
      <xsl:variable name="body-text" select="substring($s, 1 + number($signed))"/>
      <xsl:variable name="stop" select="substring(translate($body-text, $digits, ''), 1, 1)"/>
      <xsl:variable name="number">
        <xsl:choose>
          <xsl:when test="$stop = ''"><xsl:value-of select="$body-text"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="substring-before($body-text, $stop)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:if test="$number != ''">
        <xsl:value-of select="concat($lead, substring($s, 1, number($signed)), $number)"/>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- The value of a number prefix, held to the 32-bit range as rallyplan holds it. -->
  <xsl:template name="prefix-value">
    <xsl:param name="prefix"/>
    <xsl:variable name="v" select="number(translate(normalize-space($prefix), '+', ''))"/>
    <xsl:choose>
      <xsl:when test="string($v) = 'NaN'">0</xsl:when>
      <xsl:when test="$v > 2147483647">2147483647</xsl:when>
      <xsl:when test="$v &lt; -2147483648">-2147483648</xsl:when>
      <xsl:otherwise><xsl:value-of select="$v"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The number atoi reads from $text: 12 for "12.5", 2 for "2O", 0 for "abc". -->
  <xsl:template name="atoi">
    <xsl:param name="text"/>
    <xsl:call-template name="prefix-value">
      <xsl:with-param name="prefix">
        <xsl:call-template name="number-prefix"><xsl:with-param name="text" select="$text"/></xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Minutes after midnight for a time "hh:mm" read as rallyplan reads a start
       time (hour digits, a colon, minute digits; 25:10 and 10:75 roll over into
       the day, as rallyplan rolls them); empty when the text is not in that form. -->
  <xsl:template name="clock">
    <xsl:param name="text"/>
    <xsl:variable name="hour">
      <xsl:call-template name="number-prefix"><xsl:with-param name="text" select="$text"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="rest" select="substring(string($text), string-length($hour) + 1)"/>
    <xsl:if test="$hour != '' and starts-with($rest, ':')">
      <xsl:variable name="minute">
        <xsl:call-template name="number-prefix"><xsl:with-param name="text" select="substring($rest, 2)"/></xsl:call-template>
      </xsl:variable>
      <xsl:if test="$minute != ''">
        <xsl:variable name="h"><xsl:call-template name="prefix-value"><xsl:with-param name="prefix" select="$hour"/></xsl:call-template></xsl:variable>
        <xsl:variable name="m"><xsl:call-template name="prefix-value"><xsl:with-param name="prefix" select="$minute"/></xsl:call-template></xsl:variable>
        <xsl:value-of select="((($h * 60 + $m) mod 1440) + 1440) mod 1440"/>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- Ride minutes for a distance at a speed, as rallyplan computes them:
       (distance / speed) * 60 + 0.5, cut toward zero; 0 for a speed of 0. -->
  <xsl:template name="ride-minutes">
    <xsl:param name="distance"/>
    <xsl:param name="speed"/>
    <xsl:variable name="x" select="$distance div $speed * 60 + 0.5"/>
    <xsl:choose>
      <xsl:when test="$speed = 0 or string($x) = 'NaN'">0</xsl:when>
      <xsl:when test="$x >= 2147483647">2147483647</xsl:when>
      <xsl:when test="$x &lt;= -2147483648">-2147483648</xsl:when>
      <xsl:when test="$x >= 0"><xsl:value-of select="floor($x)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="ceiling($x)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A clock (minutes, any day) as the time of day "hh:mm". -->
  <xsl:template name="time-of-day">
    <xsl:param name="minutes"/>
    <xsl:variable name="day" select="(($minutes mod 1440) + 1440) mod 1440"/>
    <xsl:value-of select="concat(substring('0', 1 + number($day >= 600)), floor($day div 60), ':', substring('0', 1 + number($day mod 60 > 9)), $day mod 60)"/>
  </xsl:template>

  <!-- Minutes as a duration "h:mm": 140 is 2:20, never a time of day. -->
  <xsl:template name="duration">
    <xsl:param name="minutes"/>
    <xsl:variable name="a" select="$minutes * (1 - 2 * number($minutes &lt; 0))"/>
    <xsl:if test="$minutes &lt; 0">-</xsl:if>
    <xsl:value-of select="concat(floor($a div 60), ':', substring('0', 1 + number($a mod 60 > 9)), $a mod 60)"/>
  </xsl:template>

  <!-- The label of a check: its number element ("Check 3"), or one made from
       its place when it has none. -->
  <xsl:template name="label">
    <xsl:param name="check"/>
    <xsl:param name="i"/>
    <xsl:choose>
      <xsl:when test="normalize-space($check/number) != ''"><xsl:value-of select="normalize-space($check/number)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="concat('Check ', $i)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===== The walk over the checks ===== -->

  <!-- One record per check from $from on, in blocks of 50: a block is made,
       copied out, and its last record gives the state the next block starts
       from. $last is the record before $from, none at the start. -->
  <xsl:template name="walk">
    <xsl:param name="from"/>
    <xsl:param name="last" select="/.."/>
    <xsl:if test="$from">
      <xsl:variable name="at-start" select="number(not($last))"/>
      <xsl:variable name="block">
        <xsl:call-template name="block">
          <xsl:with-param name="check" select="$from"/>
          <xsl:with-param name="i" select="sum($last/@i) + 1"/>
          <xsl:with-param name="km" select="sum($last/@km)"/>
          <xsl:with-param name="ride" select="sum($last/@ride)"/>
          <xsl:with-param name="clock" select="sum($last/@expected) + $key-clock * $at-start"/>
          <xsl:with-param name="prev-opens" select="sum($last/@opens) + $key-clock * $at-start"/>
          <xsl:with-param name="fuel" select="sum($last/@next-fuel)"/>
          <xsl:with-param name="fuel-from" select="concat($last/@next-from, substring('the start', 1, 9 * $at-start))"/>
          <xsl:with-param name="prev-label" select="concat($last/@label, substring('the start', 1, 9 * $at-start))"/>
          <xsl:with-param name="lo-clock" select="sum($last/@lo-clock) + $key-clock * $at-start"/>
          <xsl:with-param name="hi-clock" select="sum($last/@hi-clock) + $key-clock * $at-start"/>
          <xsl:with-param name="lo-km" select="sum($last/@lo-km)"/>
          <xsl:with-param name="hi-km" select="sum($last/@hi-km)"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:copy-of select="$block"/>
      <xsl:variable name="next" select="$from/following-sibling::check[50]"/>
      <xsl:if test="$next">
        <xsl:choose>
          <xsl:when test="function-available('exsl:node-set')">
            <xsl:call-template name="walk">
              <xsl:with-param name="from" select="$next"/>
              <xsl:with-param name="last" select="exsl:node-set($block)/c[last()]"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="walk">
              <xsl:with-param name="from" select="$next"/>
              <xsl:with-param name="last" select="msxsl:node-set($block)/c[last()]"/>
            </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- The record of one check, worked out from the state before it, then the
       next check of the block. A number typed as plain digits is read
       directly; anything else goes through the atoi and clock templates. -->
  <xsl:template name="block">
    <xsl:param name="check"/>
    <xsl:param name="left" select="50"/>
    <xsl:param name="i"/>
    <xsl:param name="km"/>
    <xsl:param name="ride"/>
    <xsl:param name="clock"/>
    <xsl:param name="prev-opens"/>
    <xsl:param name="fuel"/>
    <xsl:param name="fuel-from"/>
    <xsl:param name="prev-label"/>
    <xsl:param name="lo-clock"/>
    <xsl:param name="hi-clock"/>
    <xsl:param name="lo-km"/>
    <xsl:param name="hi-km"/>
    <xsl:variable name="next" select="$check/following-sibling::check[1]"/>

    <xsl:variable name="dt" select="string($check/distance)"/>
    <xsl:variable name="d-plain" select="$dt != '' and translate($dt, $digits, '') = '' and string-length($dt) &lt; 10"/>
    <xsl:variable name="d-read">
      <xsl:if test="not($d-plain)"><xsl:call-template name="atoi"><xsl:with-param name="text" select="$dt"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="d" select="number(concat(substring($dt, 1, 9 * number($d-plain)), $d-read))"/>

    <xsl:variable name="st" select="string($check/average)"/>
    <xsl:variable name="s-plain" select="$st != '' and translate($st, $digits, '') = '' and string-length($st) &lt; 10"/>
    <xsl:variable name="s-read">
      <xsl:if test="not($s-plain)"><xsl:call-template name="atoi"><xsl:with-param name="text" select="$st"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="s" select="number(concat(substring($st, 1, 9 * number($s-plain)), $s-read))"/>

    <xsl:variable name="tt" select="string($check/time)"/>
    <xsl:variable name="t-plain" select="$tt != '' and translate($tt, $digits, '') = '' and string-length($tt) &lt; 10"/>
    <xsl:variable name="t-read">
      <xsl:if test="not($t-plain)"><xsl:call-template name="atoi"><xsl:with-param name="text" select="$tt"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="t" select="number(concat(substring($tt, 1, 9 * number($t-plain)), $t-read))"/>

    <!-- The opening time the document holds: "hh:mm" as rallyplan writes it,
         or as the start time is read; empty when it is in neither form. -->
    <xsl:variable name="ot" select="string($check/open)"/>
    <xsl:variable name="o-plain" select="translate($ot, $digits, '') = ':' and string-length($ot) &lt; 12
                                         and not(starts-with($ot, ':')) and substring-after($ot, ':') != ''"/>
    <xsl:variable name="o-read">
      <xsl:if test="not($o-plain)"><xsl:call-template name="clock"><xsl:with-param name="text" select="$ot"/></xsl:call-template></xsl:if>
    </xsl:variable>
    <xsl:variable name="stored" select="concat(substring((((number(substring-before($ot, ':')) * 60 + number(substring-after($ot, ':'))) mod 1440) + 1440) mod 1440, 1, 99 * number($o-plain)), $o-read)"/>
    <xsl:variable name="has-stored" select="$stored != ''"/>

    <!-- Ride minutes as rallyplan computes them: (distance / speed) * 60 + 0.5
         cut toward zero, 0 for a speed of 0, held to the 32-bit range. -->
    <xsl:variable name="x" select="$d div ($s + number($s = 0)) * 60 + 0.5"/>
    <xsl:variable name="m-cut" select="(floor($x) * number($x >= 0) + ceiling($x) * number($x &lt; 0)) * number($s != 0)"/>
    <xsl:variable name="m" select="$m-cut * number($m-cut &lt;= 2147483647 and $m-cut >= -2147483648)
                                   + 2147483647 * number($m-cut > 2147483647) - 2147483648 * number($m-cut &lt; -2147483648)"/>
    <xsl:variable name="expected" select="$clock + $m"/>
    <!-- The document's opening time on the day nearest the one the distance and
         speed give, so that a schedule past midnight runs on. -->
    <xsl:variable name="stored-n" select="number(concat(substring('0', 1, number(not($has-stored))), $stored))"/>
    <xsl:variable name="opens" select="$expected + number($has-stored) * (((((($stored-n - $expected) mod 1440) + 1440 + 720) mod 1440)) - 720)"/>
    <xsl:variable name="km-after" select="$km + $d"/>
    <xsl:variable name="fuel-after" select="$fuel + $d"/>
    <xsl:variable name="has-fuel" select="normalize-space($check/fuel) != ''"/>
    <xsl:variable name="number" select="normalize-space($check/number)"/>
    <xsl:variable name="label" select="concat($number, substring(concat('Check ', $i), 1, 99 * number($number = '')))"/>
    <xsl:variable name="next-from" select="concat(substring($label, 1, string-length($label) * number($has-fuel)),
                                                  substring($fuel-from, 1, string-length($fuel-from) * number(not($has-fuel))))"/>
    <xsl:variable name="next-lo-clock" select="$lo-clock + ($opens - $lo-clock) * number($opens &lt; $lo-clock)"/>
    <xsl:variable name="next-hi-clock" select="$hi-clock + ($opens - $hi-clock) * number($opens > $hi-clock)"/>
    <xsl:variable name="next-lo-km" select="$lo-km + ($km-after - $lo-km) * number($km-after &lt; $lo-km)"/>
    <xsl:variable name="next-hi-km" select="$hi-km + ($km-after - $hi-km) * number($km-after > $hi-km)"/>
    <!-- short is the label for narrow places: "3" for "Check 3". -->
    <c i="{$i}" label="{$label}" d="{$d}" prev-opens="{$prev-opens}" expected="{$expected}"
       opens="{$opens}" km="{$km-after}" ride="{$ride + $m}" fuel="{$fuel-after}"
       from="{$fuel-from}" next-fuel="{$fuel-after * number(not($has-fuel))}" next-from="{$next-from}"
       lo-clock="{$next-lo-clock}" hi-clock="{$next-hi-clock}" lo-km="{$next-lo-km}" hi-km="{$next-hi-km}"
       short="{concat(substring(substring-after($label, 'Check '), 1, string-length($label) * number(starts-with($label, 'Check '))), substring($label, 1, string-length($label) * number(not(starts-with($label, 'Check ')))))}">
      <xsl:copy-of select="$check/*"/>
      <xsl:call-template name="check-warnings">
        <xsl:with-param name="check" select="$check"/>
        <xsl:with-param name="label" select="$label"/>
        <xsl:with-param name="previous" select="$prev-label"/>
        <xsl:with-param name="d" select="$d"/>
        <xsl:with-param name="s" select="$s"/>
        <xsl:with-param name="t" select="$t"/>
        <xsl:with-param name="m" select="$m"/>
        <xsl:with-param name="prev-opens" select="$prev-opens"/>
        <xsl:with-param name="expected" select="$expected"/>
        <xsl:with-param name="has-stored" select="$has-stored"/>
        <xsl:with-param name="opens" select="$opens"/>
        <xsl:with-param name="fuel" select="$fuel-after"/>
        <xsl:with-param name="fuel-from" select="$fuel-from"/>
        <xsl:with-param name="has-fuel" select="$has-fuel"/>
        <xsl:with-param name="is-last" select="not($next)"/>
      </xsl:call-template>
    </c>
    <xsl:if test="$left > 1 and $next">
      <xsl:call-template name="block">
        <xsl:with-param name="check" select="$next"/>
        <xsl:with-param name="left" select="$left - 1"/>
        <xsl:with-param name="i" select="$i + 1"/>
        <xsl:with-param name="km" select="$km-after"/>
        <xsl:with-param name="ride" select="$ride + $m"/>
        <xsl:with-param name="clock" select="$expected"/>
        <xsl:with-param name="prev-opens" select="$opens"/>
        <xsl:with-param name="fuel" select="$fuel-after * number(not($has-fuel))"/>
        <xsl:with-param name="fuel-from" select="$next-from"/>
        <xsl:with-param name="prev-label" select="$label"/>
        <xsl:with-param name="lo-clock" select="$next-lo-clock"/>
        <xsl:with-param name="hi-clock" select="$next-hi-clock"/>
        <xsl:with-param name="lo-km" select="$next-lo-km"/>
        <xsl:with-param name="hi-km" select="$next-hi-km"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The findings about one check, as w elements of its record. The keys
       look at the document, which is the context here. -->
  <xsl:template name="check-warnings">
    <xsl:param name="check"/>
    <xsl:param name="label"/>
    <xsl:param name="previous"/>
    <xsl:param name="d"/>
    <xsl:param name="s"/>
    <xsl:param name="t"/>
    <xsl:param name="m"/>
    <xsl:param name="prev-opens"/>
    <xsl:param name="expected"/>
    <xsl:param name="has-stored"/>
    <xsl:param name="opens"/>
    <xsl:param name="fuel"/>
    <xsl:param name="fuel-from"/>
    <xsl:param name="has-fuel"/>
    <xsl:param name="is-last"/>
    <xsl:if test="$check/distance and normalize-space($check/distance) != string($d)">
      <w><xsl:value-of select="concat($label, ': the distance &#8220;', normalize-space($check/distance), '&#8221; is read as ', $d, ' km.')"/></w>
    </xsl:if>
    <xsl:if test="$check/average and normalize-space($check/average) != string($s)">
      <w><xsl:value-of select="concat($label, ': the average speed &#8220;', normalize-space($check/average), '&#8221; is read as ', $s, ' km/h.')"/></w>
    </xsl:if>
    <xsl:choose>
      <xsl:when test="$s &lt;= 0">
        <w><xsl:value-of select="concat($label, ': the average speed is ', $s, ' km/h, so the schedule gives this check no ride time.')"/></w>
      </xsl:when>
      <xsl:when test="$s > number($max-speed)">
        <w><xsl:value-of select="concat($label, ': the average speed ', $s, ' km/h is above ', $max-speed, ' km/h.')"/></w>
      </xsl:when>
    </xsl:choose>
    <xsl:if test="$check/time and ($t != $m or normalize-space($check/time) != string($t))">
      <w><xsl:value-of select="concat($label, ': the ride time &#8220;', normalize-space($check/time), '&#8221; minutes is stored, but the schedule used ', $m, ' (', $d, ' km at ', $s, ' km/h).')"/></w>
    </xsl:if>
    <xsl:if test="$d &lt; number($min-gap)">
      <w><xsl:value-of select="concat($label, ' is ', $d, ' km from ', $previous, ', closer than ', $min-gap, ' km.')"/></w>
    </xsl:if>
    <xsl:if test="$fuel > number($fuel-range) and ($has-fuel or $is-last)">
      <w>
        <xsl:value-of select="concat($label, ': ', $fuel, ' km without fuel since ', $fuel-from, ', more than the fuel range of ', $fuel-range, ' km')"/>
        <xsl:if test="not($has-fuel)"> (to the last check)</xsl:if>
        <xsl:text>.</xsl:text>
      </w>
    </xsl:if>
    <xsl:if test="$has-fuel">
      <xsl:variable name="dump" select="normalize-space($check/fuel)"/>
      <xsl:variable name="position" select="translate(normalize-space($check/fuel/@position), $upper, $lower)"/>
      <xsl:if test="not(key('fuel-dump', $dump))">
        <w><xsl:value-of select="concat($label, ': fuel dump ', $dump, ' is not in the list of fuel dumps.')"/></w>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="$position = ''">
          <w><xsl:value-of select="concat($label, ': fuel dump ', $dump, ' has no position, before or after the check.')"/></w>
        </xsl:when>
        <xsl:when test="$position != 'before' and $position != 'after'">
          <w><xsl:value-of select="concat($label, ': the fuel position &#8220;', $check/fuel/@position, '&#8221; is neither before nor after.')"/></w>
        </xsl:when>
      </xsl:choose>
    </xsl:if>
    <xsl:for-each select="$check/description/tt[not(key('tt-entry', normalize-space(.)))]">
      <w><xsl:value-of select="concat($label, ': TT ', normalize-space(.), ' is not in the list of TTs.')"/></w>
    </xsl:for-each>
    <xsl:for-each select="$check/finish/grade[normalize-space(.) != '']">
      <xsl:variable name="first" select="key('grade', normalize-space(.))[1]"/>
      <xsl:if test="generate-id($first) != generate-id(.)">
        <w>
          <xsl:value-of select="concat('Grade ', normalize-space(.), ' finishes at ', $label, ' and already at ')"/>
          <xsl:call-template name="label">
            <xsl:with-param name="check" select="$first/../.."/>
            <xsl:with-param name="i" select="count($first/../../preceding-sibling::check)"/>
          </xsl:call-template>
          <xsl:text>.</xsl:text>
        </w>
      </xsl:if>
    </xsl:for-each>
    <xsl:choose>
      <xsl:when test="not($has-stored)">
        <w>
          <xsl:value-of select="concat($label, ' has no opening time in hh:mm form; the sheet uses ')"/>
          <xsl:value-of select="concat(substring('0', 1 + number(floor((((($expected) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($expected) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($expected) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($expected) mod 1440) + 1440) mod 1440) mod 60)"/>
          <xsl:text> from its distance and speed.</xsl:text>
        </w>
      </xsl:when>
      <xsl:when test="$opens != $expected">
        <w>
          <xsl:value-of select="concat($label, ' opens at ')"/>
          <xsl:value-of select="concat(substring('0', 1 + number(floor((((($opens) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($opens) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($opens) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($opens) mod 1440) + 1440) mod 1440) mod 60)"/>
          <xsl:text> in the document, but at </xsl:text>
          <xsl:value-of select="concat(substring('0', 1 + number(floor((((($expected) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($expected) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($expected) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($expected) mod 1440) + 1440) mod 1440) mod 60)"/>
          <xsl:text> by its distance and speed.</xsl:text>
        </w>
      </xsl:when>
    </xsl:choose>
    <xsl:if test="$opens &lt; $prev-opens">
      <w>
        <xsl:value-of select="concat($label, ' opens at ')"/>
        <xsl:value-of select="concat(substring('0', 1 + number(floor((((($opens) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($opens) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($opens) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($opens) mod 1440) + 1440) mod 1440) mod 60)"/>
        <xsl:value-of select="concat(', before ', $previous, ' (')"/>
        <xsl:value-of select="concat(substring('0', 1 + number(floor((((($prev-opens) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($prev-opens) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($prev-opens) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($prev-opens) mod 1440) + 1440) mod 1440) mod 60)"/>
        <xsl:text>).</xsl:text>
      </w>
    </xsl:if>
  </xsl:template>

  <!-- ===== The sheet ===== -->

  <xsl:template match="*" mode="sheet">
    <xsl:param name="values"/>
    <xsl:variable name="title" select="normalize-space(header/title)"/>
    <xsl:variable name="page-title">
      <xsl:choose>
        <xsl:when test="$title != ''"><xsl:value-of select="$title"/></xsl:when>
        <xsl:otherwise>Route sheet</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <html lang="en">
      <head>
        <meta name="viewport" content="width=device-width"/>
        <title><xsl:value-of select="$page-title"/></title>
        <style>
          <xsl:call-template name="style"/>
          <xsl:text>@page { @top-center { content: "</xsl:text>
          <xsl:call-template name="css-string"><xsl:with-param name="text" select="$page-title"/></xsl:call-template>
          <xsl:text>"; font: 8pt sans-serif; } }&#10;</xsl:text>
        </style>
      </head>
      <body>
        <xsl:call-template name="header"/>
        <xsl:call-template name="warnings"><xsl:with-param name="values" select="$values"/></xsl:call-template>
        <xsl:if test="$start">
          <h2>Schedule</h2>
          <xsl:call-template name="schedule"><xsl:with-param name="values" select="$values"/></xsl:call-template>
        </xsl:if>
        <xsl:if test="$values">
          <h2>Schedule chart</h2>
          <xsl:call-template name="chart"><xsl:with-param name="values" select="$values"/></xsl:call-template>
        </xsl:if>
        <xsl:if test="$values/finish/grade">
          <h2>Grades</h2>
          <table class="grades">
            <colgroup><col style="width: 22%"/><col style="width: 12%"/><col style="width: 46%"/>
              <col style="width: 10%"/><col style="width: 10%"/></colgroup>
            <thead><tr><th>Grade</th><th>Finishes at</th><th>Where</th><th class="number">km</th><th class="number">Ride</th></tr></thead>
            <tbody>
              <xsl:for-each select="$values[normalize-space(finish/grade) != '']">
                <tr>
                  <td><xsl:value-of select="finish/grade"/></td>
                  <td><xsl:value-of select="@label"/></td>
                  <td><xsl:value-of select="location"/></td>
                  <td class="number"><xsl:value-of select="@km"/></td>
                  <td class="number"><xsl:call-template name="duration"><xsl:with-param name="minutes" select="@ride"/></xsl:call-template></td>
                </tr>
              </xsl:for-each>
            </tbody>
          </table>
        </xsl:if>
        <xsl:if test="$with-rows and $start">
          <!-- The crew sheets and rider cards repeat each check once per row of
               riders; rallyplan-sheet lays them out from these opening times in
               place of this element, which no browser shows. -->
          <template class="row-times">
            <i><xsl:value-of select="$key-clock"/><b>Start<xsl:if test="normalize-space($start/location) != ''"><xsl:value-of select="concat(': ', $start/location)"/></xsl:if></b><u>Start</u></i>
            <xsl:for-each select="$values">
              <i><xsl:value-of select="@opens"/><b><xsl:value-of select="@label"/><xsl:if test="normalize-space(location) != ''"><xsl:value-of select="concat(': ', location)"/></xsl:if></b><u><xsl:value-of select="@short"/></u></i>
            </xsl:for-each>
          </template>
        </xsl:if>
        <xsl:call-template name="lists"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="style">
    <xsl:text>
      @page { size: A4; margin: 14mm 10mm 14mm 10mm;
              @bottom-center { content: "Page " counter(page) " of " counter(pages); font: 8pt sans-serif; } }
      html { background: #fff; color: #000; }
      body { font: 9pt/1.3 "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 0 auto;
             padding: 8px; max-width: 190mm; box-sizing: border-box; overflow-wrap: break-word; }
      h1 { font-size: 16pt; margin: 0 0 2px; }
      h2 { font-size: 11pt; margin: 14px 0 4px; break-after: avoid; }
      p { margin: 0 0 3px; }
      table { width: 100%; border-collapse: collapse; table-layout: fixed; margin-bottom: 6px; }
      th, td { border: 1px solid #000; padding: 2px 3px; vertical-align: top; text-align: left; }
      th { font-weight: bold; background: #e8e8e8; overflow-wrap: normal; }
      td.number, th.number { text-align: right; }
      .token, td.time { white-space: nowrap; }
      .small { font-size: 7.5pt; }
      thead { display: table-header-group; }
      tr { break-inside: avoid; page-break-inside: avoid; }
      tr.finish td { font-weight: bold; border-top-width: 2px; border-bottom-width: 2px; }
      ul.warnings { margin: 4px 0 8px; padding-left: 18px; }
      ul.warnings li { margin: 1px 0; }
      svg.chart { width: 100%; height: auto; display: block; break-inside: avoid; }
      svg.chart text { font: 9px sans-serif; fill: #000; }
      section.crew { break-before: page; page-break-before: always; }
      section.crew table.due-times td, section.crew table.due-times th { text-align: center; }
      div.cards { break-before: page; page-break-before: always; }
      div.card { border: 1px dashed #000; padding: 3px 4px; margin: 0 0 3px; break-inside: avoid; }
      div.card span.due { display: inline-block; white-space: nowrap; margin-right: 8px; }
      @media print {
        body { padding: 0; max-width: none; }
        th { background: none; border-bottom: 2px solid #000; }
      }
</xsl:text>
  </xsl:template>

  <!-- $text as the inside of a CSS string: backslash, quote and "<" escaped, so
       that no title can end the string or the style element. -->
  <xsl:template name="css-string">
    <xsl:param name="text"/>
    <xsl:variable name="t" select="string($text)"/>
    <xsl:variable name="special" select="substring(translate($t, translate($t, '\&quot;&lt;', ''), ''), 1, 1)"/>
    <xsl:choose>
      <xsl:when test="$special = ''"><xsl:value-of select="$t"/></xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($t, $special)"/>
        <xsl:choose>
          <xsl:when test="$special = '&lt;'">\3c </xsl:when>
          <xsl:otherwise><xsl:value-of select="concat('\', $special)"/></xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="css-string">
          <xsl:with-param name="text" select="substring-after($t, $special)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="header">
    <h1 class="title"><xsl:value-of select="header/title"/></h1>
    <p class="date"><xsl:value-of select="header/date"/></p>
    <xsl:if test="header/series">
      <p class="series">
        <xsl:text>Series: </xsl:text>
        <xsl:for-each select="header/series">
          <xsl:if test="position() > 1">, </xsl:if>
          <xsl:value-of select="."/>
        </xsl:for-each>
      </p>
    </xsl:if>
    <xsl:if test="$start">
      <p class="start">
        <xsl:text>Key time </xsl:text>
        <strong>
          <xsl:choose>
            <xsl:when test="string($start-clock) != ''">
              <xsl:value-of select="concat(substring('0', 1 + number(floor((((($start-clock) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($start-clock) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($start-clock) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($start-clock) mod 1440) + 1440) mod 1440) mod 60)"/>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="$start/open"/></xsl:otherwise>
          </xsl:choose>
        </strong>
        <xsl:if test="normalize-space($start/location) != ''">
          <xsl:text>, start at </xsl:text><xsl:value-of select="$start/location"/>
        </xsl:if>
      </p>
    </xsl:if>
    <xsl:if test="$with-rows">
      <p class="rows">
        <xsl:value-of select="concat('Due times for row ', $row-first, ' to row ', $row-last, '; late limit ', $late-limit,
                                     ' minutes. Row r is due at a check r minutes after it opens; the check closes ',
                                     $late-limit, ' minutes after row ', $row-last, ' is due.')"/>
      </p>
    </xsl:if>
  </xsl:template>

  <!-- ===== Plan warnings: none at all for a sound plan ===== -->

  <xsl:template name="warnings">
    <xsl:param name="values"/>
    <xsl:variable name="start-finding">
      <xsl:call-template name="start-warning"/>
    </xsl:variable>
    <xsl:variable name="unused-dumps" select="fuel-location[not(key('fuel-used', normalize-space(fuel)))]"/>
    <xsl:variable name="unused-tts" select="tt-location/tt[not(key('tt-used', normalize-space(.)))]"/>
    <xsl:if test="string($start-finding) != '' or $values/w or $unused-dumps or $unused-tts">
      <h2>Plan warnings</h2>
      <ul class="warnings">
        <xsl:if test="string($start-finding) != ''"><li><xsl:value-of select="$start-finding"/></li></xsl:if>
        <xsl:for-each select="$values/w"><li><xsl:value-of select="."/></li></xsl:for-each>
        <xsl:for-each select="$unused-dumps">
          <li><xsl:value-of select="concat('Fuel dump ', normalize-space(fuel), ' is in the list of fuel dumps but at no check.')"/></li>
        </xsl:for-each>
        <xsl:for-each select="$unused-tts">
          <li><xsl:value-of select="concat('TT ', normalize-space(.), ' is in the list of TTs but in no check&#8217;s section.')"/></li>
        </xsl:for-each>
      </ul>
    </xsl:if>
  </xsl:template>

  <xsl:template name="start-warning">
    <xsl:if test="$start and string($start-clock) = ''">
      <xsl:choose>
        <xsl:when test="normalize-space($start/open) = ''">Start: no start time.</xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="concat('Start: the start time &#8220;', normalize-space($start/open), '&#8221; is not in hh:mm form; rallyplan then keeps the current ')"/>
          <xsl:variable name="hour">
            <xsl:call-template name="number-prefix"><xsl:with-param name="text" select="$start/open"/></xsl:call-template>
          </xsl:variable>
          <xsl:choose>
            <xsl:when test="$hour != ''">minute.</xsl:when>
            <xsl:otherwise>hour and minute.</xsl:otherwise>
          </xsl:choose>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <!-- ===== Schedule ===== -->

  <xsl:template name="schedule">
    <xsl:param name="values"/>
    <table class="checks">
      <colgroup>
        <col style="width: 6%"/><col style="width: 14%"/><col style="width: 5%"/>
        <col style="width: 6%"/><col style="width: 5%"/><col style="width: 5%"/>
        <col style="width: 6%"/><col style="width: 7%"/>
        <xsl:if test="$with-rows"><col style="width: 7%"/></xsl:if>
        <col style="width: 10%"/><col style="width: 6%"/><col style="width: 11%"/><col style="width: 12%"/>
      </colgroup>
      <thead>
        <tr>
          <th>No.</th><th>Where</th><th class="number">km</th>
          <th class="number">Total km</th><th class="number">km/h</th>
          <th class="number">Min</th><th class="number">Ride</th><th>Opens</th>
          <xsl:if test="$with-rows"><th>Closes</th></xsl:if>
          <th>Fuel</th><th>TTs</th><th>Warnings</th><th>Finish</th>
        </tr>
      </thead>
      <tbody>
        <tr class="start">
          <td class="token">Start</td>
          <td><xsl:value-of select="$start/location"/></td>
          <td class="number"></td>
          <td class="number">0</td>
          <td class="number"></td>
          <td class="number"></td>
          <td class="number">0:00</td>
          <td class="time"><xsl:value-of select="concat(substring('0', 1 + number(floor((((($key-clock) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($key-clock) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($key-clock) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($key-clock) mod 1440) + 1440) mod 1440) mod 60)"/></td>
          <xsl:if test="$with-rows">
            <td class="time"><xsl:call-template name="closes"><xsl:with-param name="opens" select="number($key-clock)"/></xsl:call-template></td>
          </xsl:if>
          <td></td><td></td><td></td><td></td>
        </tr>
        <xsl:for-each select="$values">
          <xsl:variable name="ride-text"><xsl:call-template name="duration"><xsl:with-param name="minutes" select="@ride"/></xsl:call-template></xsl:variable>
          <tr>
            <xsl:if test="finish"><xsl:attribute name="class">finish</xsl:attribute></xsl:if>
            <td><xsl:value-of select="@short"/></td>
            <td>
              <xsl:value-of select="location"/>
              <xsl:if test="normalize-space(description/general) != ''">
                <br/><span class="small"><xsl:value-of select="description/general"/></span>
              </xsl:if>
            </td>
            <td class="number"><xsl:value-of select="distance"/></td>
            <td class="number"><xsl:value-of select="@km"/></td>
            <td class="number"><xsl:value-of select="average"/></td>
            <td class="number"><xsl:value-of select="time"/></td>
            <td class="number"><xsl:value-of select="$ride-text"/></td>
            <td class="time"><xsl:value-of select="concat(substring('0', 1 + number(floor(((((@opens) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor(((((@opens) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number(((((@opens) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), ((((@opens) mod 1440) + 1440) mod 1440) mod 60)"/></td>
            <xsl:if test="$with-rows">
              <td class="time"><xsl:call-template name="closes"><xsl:with-param name="opens" select="number(@opens)"/></xsl:call-template></td>
            </xsl:if>
            <td>
              <xsl:if test="normalize-space(fuel) != ''">
                <xsl:value-of select="fuel"/>
                <xsl:if test="fuel/@position">
                  <xsl:text> </xsl:text>
                  <!-- "(before)" stays whole; a long text may still break to fit. -->
                  <span>
                    <xsl:if test="string-length(fuel/@position) &lt;= 12"><xsl:attribute name="class">token</xsl:attribute></xsl:if>
                    <xsl:value-of select="concat('(', fuel/@position, ')')"/>
                  </span>
                </xsl:if>
                <br/>
                <span class="small">
                  <xsl:value-of select="concat(@fuel, ' km since ')"/>
                  <xsl:choose>
                    <xsl:when test="@from = 'the start'">the start</xsl:when>
                    <xsl:otherwise>fuel</xsl:otherwise>
                  </xsl:choose>
                </span>
              </xsl:if>
            </td>
            <td><xsl:call-template name="joined"><xsl:with-param name="items" select="description/tt"/></xsl:call-template></td>
            <td>
              <xsl:for-each select="description/warning">
                <xsl:if test="position() > 1"><br/></xsl:if>
                <xsl:value-of select="."/>
              </xsl:for-each>
            </td>
            <td>
              <xsl:if test="finish">
                <xsl:value-of select="finish/grade"/>
                <xsl:text> finish: </xsl:text>
                <span class="token"><xsl:value-of select="concat('ride ', $ride-text)"/></span>
                <xsl:value-of select="concat(', ', @km, ' km')"/>
              </xsl:if>
            </td>
          </tr>
        </xsl:for-each>
      </tbody>
    </table>
  </xsl:template>

  <xsl:template name="closes">
    <xsl:param name="opens"/>
    <xsl:call-template name="time-of-day">
      <xsl:with-param name="minutes" select="$opens + $row-last + $late-limit"/>
    </xsl:call-template>
  </xsl:template>

  <!-- ===== Schedule chart: total distance against time of day ===== -->

  <!-- The plot area inside the picture's 720 by 340 units. -->
  <xsl:variable name="plot-left" select="46"/>
  <xsl:variable name="plot-right" select="700"/>
  <xsl:variable name="plot-top" select="16"/>
  <xsl:variable name="plot-bottom" select="300"/>

  <xsl:template name="chart">
    <xsl:param name="values"/>
    <xsl:variable name="end" select="$values[last()]"/>
    <xsl:variable name="x0" select="number($end/@lo-clock)"/>
    <xsl:variable name="x1" select="$end/@hi-clock + 60 * number($end/@hi-clock &lt;= $x0)"/>
    <xsl:variable name="y0" select="$end/@lo-km * number($end/@lo-km &lt; 0)"/>
    <xsl:variable name="y1" select="$end/@hi-km + 10 * number($end/@hi-km &lt;= $y0)"/>
    <xsl:variable name="sx" select="($plot-right - $plot-left) div ($x1 - $x0)"/>
    <xsl:variable name="sy" select="($plot-bottom - $plot-top) div ($y1 - $y0)"/>
    <xsl:variable name="label-every" select="ceiling(count($values) div 40)"/>
    <svg class="chart" viewBox="0 0 720 340" role="img">
      <title>Total distance against time of day</title>
      <rect x="{$plot-left}" y="{$plot-top}" width="{$plot-right - $plot-left}" height="{$plot-bottom - $plot-top}"
            fill="none" stroke="#000" stroke-width="1"/>
      <xsl:call-template name="chart-hours">
        <xsl:with-param name="hour" select="ceiling($x0 div 60)"/>
        <xsl:with-param name="step" select="ceiling(($x1 - $x0) div 60 div 12)"/>
        <xsl:with-param name="x0" select="$x0"/>
        <xsl:with-param name="x1" select="$x1"/>
        <xsl:with-param name="sx" select="$sx"/>
      </xsl:call-template>
      <xsl:call-template name="chart-km">
        <xsl:with-param name="km" select="ceiling($y0 div 10) * 10"/>
        <xsl:with-param name="step" select="ceiling(($y1 - $y0) div 8 div 10) * 10"/>
        <xsl:with-param name="y0" select="$y0"/>
        <xsl:with-param name="y1" select="$y1"/>
        <xsl:with-param name="sy" select="$sy"/>
      </xsl:call-template>
      <text x="{$plot-right}" y="336" text-anchor="end">time of day</text>
      <text x="4" y="10">km</text>
      <circle cx="{round(($plot-left + ($key-clock - $x0) * $sx) * 10) div 10}" cy="{round(($plot-bottom + $y0 * $sy) * 10) div 10}"
              r="3" fill="#fff" stroke="#000"/>
      <xsl:for-each select="$values">
        <xsl:variable name="ax" select="round(($plot-left + (@prev-opens - $x0) * $sx) * 10) div 10"/>
        <xsl:variable name="ay" select="round(($plot-bottom - (@km - @d - $y0) * $sy) * 10) div 10"/>
        <xsl:variable name="bx" select="round(($plot-left + (@opens - $x0) * $sx) * 10) div 10"/>
        <xsl:variable name="by" select="round(($plot-bottom - (@km - $y0) * $sy) * 10) div 10"/>
        <xsl:variable name="grade" select="normalize-space(finish/grade)"/>
        <line x1="{$ax}" y1="{$ay}" x2="{$bx}" y2="{$by}" stroke="#000" stroke-width="1"/>
        <xsl:choose>
          <xsl:when test="$grade != ''">
            <rect class="finish" x="{$bx - 3.5}" y="{$by - 3.5}" width="7" height="7" fill="#000"/>
            <text class="grade" x="{$bx - 5}" y="{$by + 13}" text-anchor="end" font-weight="bold"><xsl:value-of select="$grade"/></text>
          </xsl:when>
          <xsl:otherwise>
            <circle cx="{$bx}" cy="{$by}" r="2.5" fill="#fff" stroke="#000"/>
          </xsl:otherwise>
        </xsl:choose>
        <xsl:if test="$grade != '' or @i mod $label-every = 0 or position() = last()">
          <text class="point" x="{$bx - 4}" y="{$by - 5}" text-anchor="end"><xsl:value-of select="@short"/></text>
        </xsl:if>
      </xsl:for-each>
    </svg>
    <p class="small">Each point is a check, labelled with its number; the slope of each leg is its
      speed. Black squares are grade finishes, with the grade beside them.</p>
  </xsl:template>

  <xsl:template name="chart-hours">
    <xsl:param name="hour"/>
    <xsl:param name="step"/>
    <xsl:param name="x0"/>
    <xsl:param name="x1"/>
    <xsl:param name="sx"/>
    <xsl:if test="$hour * 60 &lt;= $x1 and $step > 0">
      <xsl:variable name="x" select="round(($plot-left + ($hour * 60 - $x0) * $sx) * 10) div 10"/>
      <line x1="{$x}" y1="{$plot-top}" x2="{$x}" y2="{$plot-bottom}" stroke="#000" stroke-width="0.3" stroke-dasharray="2,3"/>
      <text x="{$x}" y="314" text-anchor="middle">
        <xsl:value-of select="concat(substring('0', 1 + number(floor((((($hour * 60) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($hour * 60) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($hour * 60) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($hour * 60) mod 1440) + 1440) mod 1440) mod 60)"/>
      </text>
      <xsl:call-template name="chart-hours">
        <xsl:with-param name="hour" select="$hour + $step"/>
        <xsl:with-param name="step" select="$step"/>
        <xsl:with-param name="x0" select="$x0"/>
        <xsl:with-param name="x1" select="$x1"/>
        <xsl:with-param name="sx" select="$sx"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="chart-km">
    <xsl:param name="km"/>
    <xsl:param name="step"/>
    <xsl:param name="y0"/>
    <xsl:param name="y1"/>
    <xsl:param name="sy"/>
    <xsl:if test="$km &lt;= $y1 and $step > 0">
      <xsl:variable name="y" select="round(($plot-bottom - ($km - $y0) * $sy) * 10) div 10"/>
      <line x1="{$plot-left}" y1="{$y}" x2="{$plot-right}" y2="{$y}" stroke="#000" stroke-width="0.3" stroke-dasharray="2,3"/>
      <text x="{$plot-left - 4}" y="{$y + 3}" text-anchor="end"><xsl:value-of select="$km"/></text>
      <xsl:call-template name="chart-km">
        <xsl:with-param name="km" select="$km + $step"/>
        <xsl:with-param name="step" select="$step"/>
        <xsl:with-param name="y0" select="$y0"/>
        <xsl:with-param name="y1" select="$y1"/>
        <xsl:with-param name="sy" select="$sy"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- ===== Fuel dumps and TTs ===== -->

  <xsl:template name="lists">
    <xsl:if test="fuel-location">
      <h2>Fuel dumps</h2>
      <table class="fuel-dumps">
        <colgroup><col style="width: 12%"/><col style="width: 88%"/></colgroup>
        <thead><tr><th>Fuel dump</th><th>How riders know it</th></tr></thead>
        <tbody>
          <xsl:for-each select="fuel-location">
            <tr><td><xsl:value-of select="fuel"/></td><td><xsl:value-of select="location"/></td></tr>
          </xsl:for-each>
        </tbody>
      </table>
    </xsl:if>
    <xsl:if test="tt-location">
      <h2>Timed tests</h2>
      <table class="tts">
        <colgroup><col style="width: 12%"/><col style="width: 88%"/></colgroup>
        <thead><tr><th>TT</th><th>Description</th></tr></thead>
        <tbody>
          <xsl:for-each select="tt-location">
            <tr>
              <td><xsl:call-template name="joined"><xsl:with-param name="items" select="tt"/></xsl:call-template></td>
              <td><xsl:value-of select="location"/></td>
            </tr>
          </xsl:for-each>
        </tbody>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template name="joined">
    <xsl:param name="items"/>
    <xsl:param name="between" select="', '"/>
    <xsl:for-each select="$items">
      <xsl:if test="position() > 1"><xsl:value-of select="$between"/></xsl:if>
      <xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>

  <!-- ===== CSV: RFC 4180, a header record, CR LF line ends, every field quoted ===== -->

  <xsl:template name="csv">
    <xsl:param name="values"/>
    <xsl:call-template name="csv-record">
      <xsl:with-param name="f1" select="'Check'"/>
      <xsl:with-param name="f2" select="'Location'"/>
      <xsl:with-param name="f3" select="'Terrain'"/>
      <xsl:with-param name="f4" select="'km'"/>
      <xsl:with-param name="f5" select="'Total km'"/>
      <xsl:with-param name="f6" select="'km/h'"/>
      <xsl:with-param name="f7" select="'Min'"/>
      <xsl:with-param name="f8" select="'Ride'"/>
      <xsl:with-param name="f9" select="'Opens'"/>
      <xsl:with-param name="f10" select="'Closes'"/>
      <xsl:with-param name="f11" select="'Fuel dump'"/>
      <xsl:with-param name="f12" select="'Fuel position'"/>
      <xsl:with-param name="f13" select="'km since fuel'"/>
      <xsl:with-param name="f14" select="'TTs'"/>
      <xsl:with-param name="f15" select="'Warnings'"/>
      <xsl:with-param name="f16" select="'Finishing grade'"/>
    </xsl:call-template>
    <xsl:if test="$start">
      <xsl:call-template name="csv-record">
        <xsl:with-param name="f1" select="'Start'"/>
        <xsl:with-param name="f2" select="$start/location"/>
        <xsl:with-param name="f5" select="0"/>
        <xsl:with-param name="f8" select="'0:00'"/>
        <xsl:with-param name="f9"><xsl:value-of select="concat(substring('0', 1 + number(floor((((($key-clock) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor((((($key-clock) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number((((($key-clock) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), (((($key-clock) mod 1440) + 1440) mod 1440) mod 60)"/></xsl:with-param>
        <xsl:with-param name="f10">
          <xsl:if test="$with-rows"><xsl:call-template name="closes"><xsl:with-param name="opens" select="number($key-clock)"/></xsl:call-template></xsl:if>
        </xsl:with-param>
      </xsl:call-template>
    </xsl:if>
    <xsl:for-each select="$values">
      <xsl:call-template name="csv-record">
        <xsl:with-param name="f1" select="@label"/>
        <xsl:with-param name="f2" select="location"/>
        <xsl:with-param name="f3" select="description/general"/>
        <xsl:with-param name="f4" select="distance"/>
        <xsl:with-param name="f5" select="@km"/>
        <xsl:with-param name="f6" select="average"/>
        <xsl:with-param name="f7" select="time"/>
        <xsl:with-param name="f8"><xsl:call-template name="duration"><xsl:with-param name="minutes" select="@ride"/></xsl:call-template></xsl:with-param>
        <xsl:with-param name="f9"><xsl:value-of select="concat(substring('0', 1 + number(floor(((((@opens) mod 1440) + 1440) mod 1440) div 60) &gt; 9)), floor(((((@opens) mod 1440) + 1440) mod 1440) div 60), ':', substring('0', 1 + number(((((@opens) mod 1440) + 1440) mod 1440) mod 60 &gt; 9)), ((((@opens) mod 1440) + 1440) mod 1440) mod 60)"/></xsl:with-param>
        <xsl:with-param name="f10">
          <xsl:if test="$with-rows"><xsl:call-template name="closes"><xsl:with-param name="opens" select="number(@opens)"/></xsl:call-template></xsl:if>
        </xsl:with-param>
        <xsl:with-param name="f11" select="fuel"/>
        <xsl:with-param name="f12" select="fuel/@position"/>
        <xsl:with-param name="f13"><xsl:if test="normalize-space(fuel) != ''"><xsl:value-of select="@fuel"/></xsl:if></xsl:with-param>
        <xsl:with-param name="f14"><xsl:call-template name="joined"><xsl:with-param name="items" select="description/tt"/></xsl:call-template></xsl:with-param>
        <xsl:with-param name="f15"><xsl:call-template name="joined"><xsl:with-param name="items" select="description/warning"/><xsl:with-param name="between" select="'; '"/></xsl:call-template></xsl:with-param>
        <xsl:with-param name="f16" select="finish/grade"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="csv-record">
    <xsl:param name="f1"/><xsl:param name="f2"/><xsl:param name="f3"/><xsl:param name="f4"/>
    <xsl:param name="f5"/><xsl:param name="f6"/><xsl:param name="f7"/><xsl:param name="f8"/>
    <xsl:param name="f9"/><xsl:param name="f10"/><xsl:param name="f11"/><xsl:param name="f12"/>
    <xsl:param name="f13"/><xsl:param name="f14"/><xsl:param name="f15"/><xsl:param name="f16"/>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f1"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f2"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f3"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f4"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f5"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f6"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f7"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f8"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f9"/></xsl:call-template>
    <xsl:if test="$with-rows">
      <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f10"/></xsl:call-template>
    </xsl:if>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f11"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f12"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f13"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f14"/></xsl:call-template>
    <xsl:call-template name="csv-field"><xsl:with-param name="text" select="$f15"/></xsl:call-template>
    <xsl:call-template name="csv-field">
      <xsl:with-param name="text" select="$f16"/>
      <xsl:with-param name="last" select="true()"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="csv-field">
    <xsl:param name="text"/>
    <xsl:param name="last" select="false()"/>
    <xsl:text>"</xsl:text>
    <xsl:call-template name="doubled-quotes"><xsl:with-param name="text" select="string($text)"/></xsl:call-template>
    <xsl:text>"</xsl:text>
    <xsl:choose>
      <xsl:when test="$last"><xsl:text>&#13;&#10;</xsl:text></xsl:when>
      <xsl:otherwise><xsl:text>,</xsl:text></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="doubled-quotes">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="contains($text, '&quot;')">
        <xsl:value-of select="concat(substring-before($text, '&quot;'), '&quot;&quot;')"/>
        <xsl:call-template name="doubled-quotes"><xsl:with-param name="text" select="substring-after($text, '&quot;')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
