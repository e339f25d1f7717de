<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Abuout Nivaro</source>
        <translation>关于 Nivaro</translation>
    </message>
    <message>
        <source>GNSS visual evaluation software</source>
        <translation>GNSS 可视化评估软件</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Brevant. All rights reserved. This program is provided as is, without warranty of any kind.</source>
        <translation>版权所有 (C) 2026 Brevant。保留所有权利。本程序按原样提供，不附带任何形式的担保。</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Nivaro is developed and maintained by Brevant.</source>
        <translation>Nivaro 由 Brevant 开发和维护。</translation>
    </message>
    <message>
        <source>Contact us:</source>
        <translation>联系我们：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>AntstatWidget</name>
    <message>
        <source>Message status bar:</source>
        <translation>消息状态栏：</translation>
    </message>
    <message>
        <source>Antenna status query success!</source>
        <translation>天线状态查询成功！</translation>
    </message>
    <message>
        <source>The returned antenna status is incomplete,please re-query!</source>
        <translation>返回的天线状态不完整，请重新查询！</translation>
    </message>
    <message>
        <source>Antenna status query failed,please re-query!</source>
        <translation>天线状态查询失败，请重新查询！</translation>
    </message>
    <message>
        <source>Query antenna detection status</source>
        <translation>查询天线检测状态</translation>
    </message>
    <message>
        <source>Querry</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Note:ANTSTAT—0,0:Normal,active antenna;0,1:Shorte circuit;1,0:Open circuit, or passive antenna;1,1:Hardware abnormal</source>
        <translation>注：ANTSTAT—0,0：正常，有源天线；0,1：短路；1,0：开路或无源天线；1,1：硬件异常</translation>
    </message>
    <message>
        <source>Antenna Detection Status:</source>
        <translation>天线检测状态：</translation>
    </message>
</context>
<context>
    <name>CEPDialog</name>
    <message>
        <source>CEP</source>
        <translation>CEP 分析</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>ref</source>
        <translation>参考</translation>
    </message>
    <message>
        <source>Lat:</source>
        <translation>纬度：</translation>
    </message>
    <message>
        <source>Lon:</source>
        <translation>经度：</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>度</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>open log file</source>
        <translation>打开日志文件</translation>
    </message>
    <message>
        <source>log file(*.log)</source>
        <translation>日志文件(*.log)</translation>
    </message>
    <message>
        <source>The ref can&apos;t be empty!</source>
        <translation>参考坐标不能为空！</translation>
    </message>
    <message>
        <source>load file</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <source>file can&apos;t open!</source>
        <translation>文件无法打开！</translation>
    </message>
    <message>
        <source>The ref is invalid! please input valid ref coordinates</source>
        <translation>参考坐标无效！请输入有效的参考坐标</translation>
    </message>
    <message>
        <source>read error: %1</source>
        <translation>读取错误：%1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
</context>
<context>
    <name>CFGClearWidget</name>
    <message>
        <source>Message status bar:</source>
        <translation>消息状态栏：</translation>
    </message>
    <message>
        <source>Clear current configuration success!</source>
        <translation>清除当前配置成功！</translation>
    </message>
    <message>
        <source>Clear current configuration failed,please re-try!</source>
        <translation>清除当前配置失败，请重试！</translation>
    </message>
    <message>
        <source>Clear current configuration</source>
        <translation>清除当前配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:Detail bit control refer to the QRV Product Protocol Manual</source>
        <translation>注：详细的位控制请参考 QRV 产品协议手册</translation>
    </message>
</context>
<context>
    <name>CFGInsWidget</name>
    <message>
        <source>Message status bar:</source>
        <translation>消息状态栏：</translation>
    </message>
    <message>
        <source>Succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Invalid return value!</source>
        <translation>无效的返回值！</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Integrated Navigation Config</source>
        <translation>组合导航配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Querry</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>1-Car Mode(Default)</source>
        <translation>1-车载模式(默认)</translation>
    </message>
    <message>
        <source>0-Disable DR</source>
        <translation>0-禁用航位推算</translation>
    </message>
    <message>
        <source>1-In IMU Chip Input</source>
        <translation>1-内置 IMU 芯片输入</translation>
    </message>
    <message>
        <source>0-Close IMU Input</source>
        <translation>0-关闭 IMU 输入</translation>
    </message>
    <message>
        <source>4-Ex IMU Device UART Input</source>
        <translation>4-外部 IMU 设备串口输入</translation>
    </message>
    <message>
        <source>1-In Odo Pulse Cnt</source>
        <translation>1-内置里程计脉冲计数</translation>
    </message>
    <message>
        <source>0-Close Odo Input</source>
        <translation>0-关闭里程计输入</translation>
    </message>
    <message>
        <source>4-Ex Odo Pulse Cnt</source>
        <translation>4-外部里程计脉冲计数</translation>
    </message>
    <message>
        <source>4-Ex MapInfo，Use UART Input</source>
        <translation>4-外部地图信息，使用串口输入</translation>
    </message>
    <message>
        <source>0-Close Map Input</source>
        <translation>0-关闭地图输入</translation>
    </message>
</context>
<context>
    <name>CFGLarmWidget</name>
    <message>
        <source>Query success!</source>
        <translation>查询成功！</translation>
    </message>
    <message>
        <source>The returned statement is incomplete,please re-try!</source>
        <translation>返回的语句不完整，请重试！</translation>
    </message>
    <message>
        <source>Query failed,please re-try!</source>
        <translation>查询失败，请重试！</translation>
    </message>
    <message>
        <source>Configuration success</source>
        <translation>配置成功</translation>
    </message>
    <message>
        <source>Configuration failed,please reconfigure!</source>
        <translation>配置失败，请重新配置！</translation>
    </message>
    <message>
        <source>Lever Arm Configuration</source>
        <translation>杆臂配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>X distance from the VRP to IMU,Right for positive.</source>
        <translation>VRP 到 IMU 的 X 向距离，向右为正。</translation>
    </message>
    <message>
        <source>Y distance from the VRP to IMU,Forward for positive.</source>
        <translation>VRP 到 IMU 的 Y 向距离，向前为正。</translation>
    </message>
    <message>
        <source>Z distance from the VRP to IMU,Upward for positive.</source>
        <translation>VRP 到 IMU 的 Z 向距离，向上为正。</translation>
    </message>
    <message>
        <source>X distance from the VRP to ant,Right for positive.</source>
        <translation>VRP 到天线的 X 向距离，向右为正。</translation>
    </message>
    <message>
        <source>Y distance from the VRP to ant,Forward for positive.</source>
        <translation>VRP 到天线的 Y 向距离，向前为正。</translation>
    </message>
    <message>
        <source>Z distance from the VRP to ant,Upward for positive.</source>
        <translation>VRP 到天线的 Z 向距离，向上为正。</translation>
    </message>
    <message>
        <source>Length of the rear axle.</source>
        <translation>后轴长度。</translation>
    </message>
</context>
<context>
    <name>CFGMsgWidget</name>
    <message>
        <source>Succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>The returned statement is incomplete, please re-try!</source>
        <translation>返回的语句不完整，请重试！</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>cmd is null, please check it!</source>
        <translation>命令为空，请检查！</translation>
    </message>
    <message>
        <source>Message Output Configuration</source>
        <translation>消息输出配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:Detail bit control refer to the QRV Product Protocol Manual</source>
        <translation>注：详细的位控制请参考 QRV 产品协议手册</translation>
    </message>
    <message>
        <source>Message Type:</source>
        <translation>消息类型：</translation>
    </message>
    <message>
        <source>Message Name</source>
        <translation>消息名称</translation>
    </message>
    <message>
        <source>Output Frequency</source>
        <translation>输出频率</translation>
    </message>
    <message>
        <source>NMEA Message</source>
        <translation>NMEA 消息</translation>
    </message>
    <message>
        <source>Navigation Message</source>
        <translation>导航消息</translation>
    </message>
    <message>
        <source>Debug Message</source>
        <translation>调试消息</translation>
    </message>
    <message>
        <source>Sensor Fusion Message</source>
        <translation>传感器融合消息</translation>
    </message>
    <message>
        <source>Can&apos;t select all sentence!</source>
        <translation>不能全选语句！</translation>
    </message>
</context>
<context>
    <name>CFGNmeaWidget</name>
    <message>
        <source>Query success!</source>
        <translation>查询成功！</translation>
    </message>
    <message>
        <source>The returned statement is incomplete,please re-query!</source>
        <translation>返回的语句不完整，请重新查询！</translation>
    </message>
    <message>
        <source>Query failed,please re-query!</source>
        <translation>查询失败，请重新查询！</translation>
    </message>
    <message>
        <source>Configuration success!</source>
        <translation>配置成功！</translation>
    </message>
    <message>
        <source>Configuration failed,please reconfigure!</source>
        <translation>配置失败，请重新配置！</translation>
    </message>
    <message>
        <source>Command statement is empty,please check the configuration content!</source>
        <translation>命令语句为空，请检查配置内容！</translation>
    </message>
    <message>
        <source>NMEA Output Configuration</source>
        <translation>NMEA 输出配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:INS product can 5Hz output,it will be only able in release version&apos; baud rate is 115200. </source>
        <translation>注：INS 产品可 5Hz 输出，仅在发布版本且波特率为 115200 时可用。 </translation>
    </message>
    <message>
        <source>Product Type</source>
        <translation>产品类型</translation>
    </message>
    <message>
        <source>INS</source>
        <translation>INS</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Nmea Version</source>
        <translation>NMEA 版本</translation>
    </message>
    <message>
        <source>Output Frequncy/1000ms：</source>
        <translation>输出频率/1000ms：</translation>
    </message>
    <message>
        <source>0-Disable 5hz Output</source>
        <translation>0-关闭 5Hz 输出</translation>
    </message>
    <message>
        <source>1-Open 5hz Output</source>
        <translation>1-打开 5Hz 输出</translation>
    </message>
</context>
<context>
    <name>CFGOdofwdWidget</name>
    <message>
        <source>Query success!</source>
        <translation>查询成功！</translation>
    </message>
    <message>
        <source>The returned statement is incomplete,please re-query!</source>
        <translation>返回的语句不完整，请重新查询！</translation>
    </message>
    <message>
        <source>Query failed,please re-query!</source>
        <translation>查询失败，请重新查询！</translation>
    </message>
    <message>
        <source>Configuration success!</source>
        <translation>配置成功！</translation>
    </message>
    <message>
        <source>Configuration failed,please reconfigure!</source>
        <translation>配置失败，请重新配置！</translation>
    </message>
    <message>
        <source>Odo Configuration</source>
        <translation>里程计配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>High/Low Level Configuration</source>
        <translation>高/低电平配置</translation>
    </message>
    <message>
        <source>1-High level forward,low level backward</source>
        <translation>1-高电平前进，低电平后退</translation>
    </message>
    <message>
        <source>0-Low level forward,high level backward</source>
        <translation>0-低电平前进，高电平后退</translation>
    </message>
</context>
<context>
    <name>CFGPrtWidget</name>
    <message>
        <source>Current serial port</source>
        <translation>当前串口</translation>
    </message>
    <message>
        <source>Succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Invalid data, please check again</source>
        <translation>数据无效，请重新检查</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Invalid cmd</source>
        <translation>无效命令</translation>
    </message>
    <message>
        <source>Serial Port Configurtion</source>
        <translation>串口配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:Only INS product can configure the map protocol int the map protocol</source>
        <translation>注：仅 INS 产品可以在地图协议中配置地图协议</translation>
    </message>
    <message>
        <source>Serial Port </source>
        <translation>串口 </translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Input Protocol</source>
        <translation>输入协议</translation>
    </message>
    <message>
        <source>Output Protocol</source>
        <translation>输出协议</translation>
    </message>
    <message>
        <source>Brevant Protocol</source>
        <translation>Brevant 协议</translation>
    </message>
    <message>
        <source>RTCM2.3 Protocol</source>
        <translation>RTCM2.3 协议</translation>
    </message>
    <message>
        <source>RTCM3.2 Protocol</source>
        <translation>RTCM3.2 协议</translation>
    </message>
    <message>
        <source>Map Protocol</source>
        <translation>地图协议</translation>
    </message>
    <message>
        <source>NMEA Protocol</source>
        <translation>NMEA 协议</translation>
    </message>
    <message>
        <source>Reserve</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>Debug Protocol</source>
        <translation>调试协议</translation>
    </message>
    <message>
        <source>Brevant must be set</source>
        <translation>必须设置 Brevant</translation>
    </message>
</context>
<context>
    <name>CFGRotatWidget</name>
    <message>
        <source>Query success!</source>
        <translation>查询成功！</translation>
    </message>
    <message>
        <source>The returned statement is incomplete,please re-query!</source>
        <translation>返回的语句不完整，请重新查询！</translation>
    </message>
    <message>
        <source>Query failed,please re-query!</source>
        <translation>查询失败，请重新查询！</translation>
    </message>
    <message>
        <source>Configuration success!</source>
        <translation>配置成功！</translation>
    </message>
    <message>
        <source>Configuration failed,please reconfigure!</source>
        <translation>配置失败，请重新配置！</translation>
    </message>
    <message>
        <source>Installation Angle Configuration</source>
        <translation>安装角配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:In automatic installation mode ,there is no need to input the sensor mount angle.</source>
        <translation>注：自动安装模式下无需输入传感器安装角。</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>2-Aotomatic installation mode(Do not input angle configuration)</source>
        <translation>2-自动安装模式(不输入安装角配置)</translation>
    </message>
    <message>
        <source>0-Artifical installation mode(The accuracy is within 10°)</source>
        <translation>0-人工安装模式(精度在 10° 以内)</translation>
    </message>
    <message>
        <source>AngleX</source>
        <translation>X 轴安装角</translation>
    </message>
    <message>
        <source>AngleY</source>
        <translation>Y 轴安装角</translation>
    </message>
    <message>
        <source>AngleZ</source>
        <translation>Z 轴安装角</translation>
    </message>
</context>
<context>
    <name>CFGSaveWidget</name>
    <message>
        <source>Save setting succeed</source>
        <translation>保存设置成功</translation>
    </message>
    <message>
        <source>Save setting failed</source>
        <translation>保存设置失败</translation>
    </message>
    <message>
        <source>Save Current Configuration</source>
        <translation>保存当前配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:Detail bit control refer to the QRV Product Protocol Manual</source>
        <translation>注：详细的位控制请参考 QRV 产品协议手册</translation>
    </message>
</context>
<context>
    <name>CFGSysWidget</name>
    <message>
        <source>Succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Invalid data, please check again!</source>
        <translation>数据无效，请重新检查！</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Command statement is empty,please check the configuration content!</source>
        <translation>命令语句为空，请检查配置内容！</translation>
    </message>
    <message>
        <source>System Configuration</source>
        <translation>系统配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Satellite System&amp;frequency</source>
        <translation>卫星系统和频点</translation>
    </message>
</context>
<context>
    <name>CFGnavWidget</name>
    <message>
        <source>Succeed!</source>
        <translation>成功！</translation>
    </message>
    <message>
        <source>Invalid data, please check again!</source>
        <translation>数据无效，请重新检查！</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Command statement is empty,please check the configuration content!</source>
        <translation>命令语句为空，请检查配置内容！</translation>
    </message>
    <message>
        <source>Positioning Configuration</source>
        <translation>定位配置</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>RMD Output Frequency/ms</source>
        <translation>RMD 输出频率/ms</translation>
    </message>
    <message>
        <source>Positioning Frequency/ms</source>
        <translation>定位频率/ms</translation>
    </message>
    <message>
        <source>Atmospheric Corrections</source>
        <translation>大气改正</translation>
    </message>
    <message>
        <source>Ionosphere Corrections</source>
        <translation>电离层改正</translation>
    </message>
    <message>
        <source>Tropospheric Corrections</source>
        <translation>对流层改正</translation>
    </message>
</context>
<context>
    <name>CfgBaseWidget</name>
    <message>
        <source>No answer from the receiver, please re-try!</source>
        <translation>接收机无应答，请重试！</translation>
    </message>
    <message>
        <source>Message Status Bar:</source>
        <translation>消息状态栏：</translation>
    </message>
    <message>
        <source>Command statement is empty,please check the configuration content!</source>
        <translation>命令语句为空，请检查配置内容！</translation>
    </message>
</context>
<context>
    <name>CfgCmdProtocol</name>
    <message>
        <source>This page sends %1, not &quot;%2&quot;!</source>
        <translation>本页发送 %1，而不是“%2”！</translation>
    </message>
    <message>
        <source>%1 is empty, please fill it in!</source>
        <translation>%1 为空，请填写！</translation>
    </message>
    <message>
        <source>%1 holds a character that cannot be sent: &quot;%2&quot;</source>
        <translation>%1 含有无法发送的字符：“%2”</translation>
    </message>
    <message>
        <source>%1 cannot be &quot;%2&quot;, please check it!</source>
        <translation>%1 不能为“%2”，请检查！</translation>
    </message>
    <message>
        <source>The checksum after &quot;*&quot; does not match the command, please remove it!</source>
        <translation>“*”后的校验和与命令不符，请删除！</translation>
    </message>
    <message>
        <source>Invalid data, please check again!</source>
        <translation>数据无效，请重新检查！</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
</context>
<context>
    <name>CustomCommand</name>
    <message>
        <source>CustomCommand</source>
        <translation>自定义命令</translation>
    </message>
    <message>
        <source>Hot  Reset:</source>
        <translation>热启动：</translation>
    </message>
    <message>
        <source>Warm Reset:</source>
        <translation>温启动：</translation>
    </message>
    <message>
        <source>Cold Reset:</source>
        <translation>冷启动：</translation>
    </message>
    <message>
        <source>save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not one command sentence; nothing was saved.</source>
        <translation>%1“%2”不是一条命令语句；未保存任何内容。</translation>
    </message>
    <message>
        <source>Could not write %1; the commands were not saved.</source>
        <translation>无法写入 %1；命令未保存。</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>已保存。</translation>
    </message>
</context>
<context>
    <name>DGNSSClientWdt</name>
    <message>
        <source>Parameter Configuration</source>
        <translation>参数配置</translation>
    </message>
    <message>
        <source>Do Not Report</source>
        <translation>不上报</translation>
    </message>
    <message>
        <source>Serial Port Position Data</source>
        <translation>串口位置数据</translation>
    </message>
    <message>
        <source>External Fix Data</source>
        <translation>外部定位数据</translation>
    </message>
    <message>
        <source>Report Data Source：</source>
        <translation>上报数据源：</translation>
    </message>
    <message>
        <source>NMEA Cycle(ms)</source>
        <translation>NMEA 周期(ms)</translation>
    </message>
    <message>
        <source>Lat/Lon/Height:</source>
        <translation>纬度/经度/高度：</translation>
    </message>
    <message>
        <source>Lat/Lon unit:deg;Height unit:m</source>
        <translation>纬度/经度单位：度；高度单位：米</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>In/output Str</source>
        <translation>输入/输出流</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Option Config</source>
        <translation>选项设置</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>Input Str:</source>
        <translation>输入流：</translation>
    </message>
    <message>
        <source>Output Str:</source>
        <translation>输出流：</translation>
    </message>
    <message>
        <source>TCP Client</source>
        <translation>TCP 客户端</translation>
    </message>
    <message>
        <source>NTRIP Client</source>
        <translation>NTRIP 客户端</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Execute</source>
        <translation>执行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>log file(*.log);;all file(*.*)</source>
        <translation>日志文件(*.log);;所有文件(*.*)</translation>
    </message>
    <message>
        <source>output: new serial port</source>
        <translation>输出：新串口</translation>
    </message>
    <message>
        <source>output: opened serial port</source>
        <translation>输出：已打开的串口</translation>
    </message>
    <message>
        <source>connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>input/output device error</source>
        <translation>输入/输出设备错误</translation>
    </message>
    <message>
        <source>open serialport</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>time must &gt; 0</source>
        <translation>时间必须大于 0</translation>
    </message>
    <message>
        <source>lat/lon/alt error</source>
        <translation>纬度/经度/高度错误</translation>
    </message>
    <message>
        <source>-90 &lt; lat &lt; 90</source>
        <translation>-90 &lt; 纬度 &lt; 90</translation>
    </message>
    <message>
        <source>-180 &lt; lon &lt; 180</source>
        <translation>-180 &lt; 经度 &lt; 180</translation>
    </message>
    <message>
        <source>file name is empty</source>
        <translation>文件名为空</translation>
    </message>
    <message>
        <source>The save file %1 is not empty. Overwrite it?</source>
        <translation>保存文件 %1 不为空。是否覆盖？</translation>
    </message>
    <message>
        <source>save file can&apos;t open: %1</source>
        <translation>无法打开保存文件：%1</translation>
    </message>
    <message>
        <source>output: second serial port lost (%1); corrections are not written</source>
        <translation>输出：第二串口已断开(%1)；差分数据未写入</translation>
    </message>
    <message>
        <source>serial port can&apos;t open</source>
        <translation>串口无法打开</translation>
    </message>
    <message>
        <source>Ntrip connect</source>
        <translation>NTRIP 连接</translation>
    </message>
    <message>
        <source>request not sent: %1</source>
        <translation>请求未发送：%1</translation>
    </message>
    <message>
        <source>save file: %1</source>
        <translation>保存文件：%1</translation>
    </message>
    <message>
        <source>output: the main serial port is closed; corrections are not sent</source>
        <translation>输出：主串口已关闭；差分数据未发送</translation>
    </message>
    <message>
        <source>the caster closed the connection</source>
        <translation>服务器关闭了连接</translation>
    </message>
    <message>
        <source>input stream error</source>
        <translation>输入流错误</translation>
    </message>
    <message>
        <source>no answer within 5 s</source>
        <translation>5 秒内无应答</translation>
    </message>
    <message>
        <source>input stream connect</source>
        <translation>输入流连接</translation>
    </message>
    <message>
        <source>connect service timeout</source>
        <translation>连接服务超时</translation>
    </message>
    <message>
        <source>stream: stopped</source>
        <translation>数据流：已停止</translation>
    </message>
    <message>
        <source>stream: connecting to %1:%2</source>
        <translation>数据流：正在连接 %1:%2</translation>
    </message>
    <message>
        <source>stream: waiting for the caster&apos;s answer</source>
        <translation>数据流：正在等待服务器应答</translation>
    </message>
    <message>
        <source>stream: relaying</source>
        <translation>数据流：正在转发</translation>
    </message>
    <message>
        <source>stream: reconnecting every %1 s (attempt %2)</source>
        <translation>数据流：每 %1 秒重连一次(第 %2 次)</translation>
    </message>
    <message>
        <source>none yet</source>
        <translation>暂无</translation>
    </message>
    <message>
        <source>%1 s ago</source>
        <translation>%1 秒前</translation>
    </message>
    <message>
        <source>received %1 bytes; RTCM 3 frames %2: %3
bad CRC %4, junk bytes %5; last valid frame %6</source>
        <translation>已接收 %1 字节；RTCM 3 帧 %2：%3
CRC 错误 %4，无效字节 %5；最后有效帧 %6</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>DHVTable</name>
    <message>
        <source>UTC time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Universal Time Coordinated</source>
        <translation>协调世界时</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>3D Speed</source>
        <translation>三维速度</translation>
    </message>
    <message>
        <source>X Label Speed</source>
        <translation>X 轴速度</translation>
    </message>
    <message>
        <source>ECEF CSYS Vx</source>
        <translation>ECEF 坐标系 Vx</translation>
    </message>
    <message>
        <source>Y Label Speed</source>
        <translation>Y 轴速度</translation>
    </message>
    <message>
        <source>ECEF CSYS Vy</source>
        <translation>ECEF 坐标系 Vy</translation>
    </message>
    <message>
        <source>Z Label Speed</source>
        <translation>Z 轴速度</translation>
    </message>
    <message>
        <source>ECEF CSYS Vz</source>
        <translation>ECEF 坐标系 Vz</translation>
    </message>
    <message>
        <source>Ground Speed</source>
        <translation>地面速度</translation>
    </message>
    <message>
        <source>Horizontal Speed</source>
        <translation>水平速度</translation>
    </message>
    <message>
        <source>Max Speed</source>
        <translation>最大速度</translation>
    </message>
    <message>
        <source>Average Speed</source>
        <translation>平均速度</translation>
    </message>
    <message>
        <source>Total Average Speed</source>
        <translation>总平均速度</translation>
    </message>
    <message>
        <source>Effective Speed</source>
        <translation>有效速度</translation>
    </message>
    <message>
        <source>Speed Unit</source>
        <translation>速度单位</translation>
    </message>
    <message>
        <source>K-Km/h</source>
        <translation>K-千米/小时</translation>
    </message>
</context>
<context>
    <name>DebugMsgView</name>
    <message>
        <source>Product</source>
        <translation>产品</translation>
    </message>
    <message>
        <source>Sample rate（MHz）</source>
        <translation>采样率（MHz）</translation>
    </message>
    <message>
        <source>Frequency IF setting（MHz）</source>
        <translation>中频设置（MHz）</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Set IF</source>
        <translation>设置中频</translation>
    </message>
    <message>
        <source>Sample rate setting</source>
        <translation>采样率设置</translation>
    </message>
    <message>
        <source>The sampling rate can only be positive real number,it will be cut back to the original value!</source>
        <translation>采样率只能是正实数，将恢复为原值！</translation>
    </message>
</context>
<context>
    <name>EvaluationReport</name>
    <message>
        <source>no log and no TTFF data</source>
        <translation>没有日志，也没有 TTFF 数据</translation>
    </message>
    <message>
        <source>The ref is invalid! please input valid ref coordinates</source>
        <translation>参考坐标无效！请输入有效的参考坐标</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1: no fix in the log and no TTFF data</source>
        <translation>%1：日志中没有定位，也没有 TTFF 数据</translation>
    </message>
    <message>
        <source>%1: line %2 is not a TTFF sample</source>
        <translation>%1：第 %2 行不是 TTFF 样本</translation>
    </message>
    <message>
        <source>%1: not a TTFF samples file</source>
        <translation>%1：不是 TTFF 样本文件</translation>
    </message>
    <message>
        <source>primary signal</source>
        <translation>主信号</translation>
    </message>
    <message>
        <source>other signals</source>
        <translation>其他信号</translation>
    </message>
</context>
<context>
    <name>EvaluationReportDialog</name>
    <message>
        <source>Evaluation Report</source>
        <translation>评估报告</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>LAT,LON[,H]; empty: the median position of a static log</source>
        <translation>纬度,经度[,高度]；留空：静态日志取中位位置</translation>
    </message>
    <message>
        <source>Add Logs...</source>
        <translation>添加日志...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Add TTFF CSV...</source>
        <translation>添加 TTFF CSV...</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Write Report</source>
        <translation>生成报告</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Logs:</source>
        <translation>日志：</translation>
    </message>
    <message>
        <source>Reference:</source>
        <translation>参考：</translation>
    </message>
    <message>
        <source>TTFF samples:</source>
        <translation>TTFF 样本：</translation>
    </message>
    <message>
        <source>Report:</source>
        <translation>报告：</translation>
    </message>
    <message>
        <source>Logs to report</source>
        <translation>要报告的日志</translation>
    </message>
    <message>
        <source>log file(*.log);;all files(*)</source>
        <translation>日志文件(*.log);;所有文件(*)</translation>
    </message>
    <message>
        <source>TTFF samples</source>
        <translation>TTFF 样本</translation>
    </message>
    <message>
        <source>TTFF samples(*_samples.csv *.csv)</source>
        <translation>TTFF 样本(*_samples.csv *.csv)</translation>
    </message>
    <message>
        <source>Report file</source>
        <translation>报告文件</translation>
    </message>
    <message>
        <source>HTML page(*.html)</source>
        <translation>HTML 网页(*.html)</translation>
    </message>
    <message>
        <source>Choose the report file.</source>
        <translation>请选择报告文件。</translation>
    </message>
    <message>
        <source>Reading the logs...</source>
        <translation>正在读取日志...</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>已生成：%1</translation>
    </message>
</context>
<context>
    <name>FieldTable</name>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
</context>
<context>
    <name>GGATable</name>
    <message>
        <source>UTC Time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Universal Time Coordinated</source>
        <translation>协调世界时</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>Lat Direction</source>
        <translation>纬度方向</translation>
    </message>
    <message>
        <source>N-North Lat，S-South Lat</source>
        <translation>N-北纬，S-南纬</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Lon Direction</source>
        <translation>经度方向</translation>
    </message>
    <message>
        <source>E-East Lon，W-West Lon</source>
        <translation>E-东经，W-西经</translation>
    </message>
    <message>
        <source>Status Indicator</source>
        <translation>状态指示</translation>
    </message>
    <message>
        <source>0-Invalid,1-SPP,2-DGNSS,3-PPS,4-RTK Fix,5-RTK Float,6-Estimate,7-Manual Input,8-Simulator</source>
        <translation>0-无效,1-单点定位,2-差分定位,3-PPS,4-RTK 固定解,5-RTK 浮点解,6-估算,7-手动输入,8-模拟器</translation>
    </message>
    <message>
        <source>NoSV</source>
        <translation>NoSV</translation>
    </message>
    <message>
        <source>Number of satellites used</source>
        <translation>参与定位的卫星数</translation>
    </message>
    <message>
        <source>HDOP</source>
        <translation>HDOP</translation>
    </message>
    <message>
        <source>Horizontal dilution of precision</source>
        <translation>水平精度因子</translation>
    </message>
    <message>
        <source>Ellipsoidal height</source>
        <translation>椭球高</translation>
    </message>
    <message>
        <source>Altitude above mean sea level</source>
        <translation>海拔高度</translation>
    </message>
    <message>
        <source>Ellipsoidal Height Unit</source>
        <translation>椭球高单位</translation>
    </message>
    <message>
        <source>M=Meters</source>
        <translation>M=米</translation>
    </message>
    <message>
        <source>Height Anomaly</source>
        <translation>高程异常</translation>
    </message>
    <message>
        <source>Equal to ellipsoidal height - sea level elevation</source>
        <translation>等于椭球高减去海拔高度</translation>
    </message>
    <message>
        <source>Height Anomaly Unit</source>
        <translation>高程异常单位</translation>
    </message>
    <message>
        <source>DiffAge</source>
        <translation>差分龄期</translation>
    </message>
    <message>
        <source>DiffStation</source>
        <translation>差分站号</translation>
    </message>
    <message>
        <source>VDOP</source>
        <translation>VDOP</translation>
    </message>
    <message>
        <source>Vertical dilution of precision</source>
        <translation>垂直精度因子</translation>
    </message>
</context>
<context>
    <name>GLLTable</name>
    <message>
        <source>Latitude</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>Lat Direction</source>
        <translation>纬度方向</translation>
    </message>
    <message>
        <source>N-North Lat，S-South Lat</source>
        <translation>N-北纬，S-南纬</translation>
    </message>
    <message>
        <source>Longtitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Lon Direction</source>
        <translation>经度方向</translation>
    </message>
    <message>
        <source>E-East Lon，W-West Lon</source>
        <translation>E-东经，W-西经</translation>
    </message>
    <message>
        <source>UTC Time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Universal Time Coordinated</source>
        <translation>协调世界时</translation>
    </message>
    <message>
        <source>Data Status</source>
        <translation>数据状态</translation>
    </message>
    <message>
        <source>A-Valid，V-Invalid</source>
        <translation>A-有效，V-无效</translation>
    </message>
    <message>
        <source>Status Indictor</source>
        <translation>状态指示</translation>
    </message>
    <message>
        <source>A(0)-Automatic，D(1)-DGNSS，E(2)-Estimate，M(3)-Manual Input，S(4)-Simulator，N-Invalid</source>
        <translation>A(0)-自主，D(1)-差分，E(2)-估算，M(3)-手动输入，S(4)-模拟器，N-无效</translation>
    </message>
</context>
<context>
    <name>GSATable</name>
    <message>
        <source>GPS SVID</source>
        <translation>GPS 卫星号</translation>
    </message>
    <message>
        <source>BDS SVID</source>
        <translation>BDS 卫星号</translation>
    </message>
    <message>
        <source>GLONASS SVID</source>
        <translation>GLONASS 卫星号</translation>
    </message>
    <message>
        <source>GALILEO SVID</source>
        <translation>GALILEO 卫星号</translation>
    </message>
</context>
<context>
    <name>GSVTable</name>
    <message>
        <source>Number of satellites Viewed:</source>
        <translation>可见卫星数：</translation>
    </message>
    <message>
        <source>constellation</source>
        <translation>星座</translation>
    </message>
    <message>
        <source>sv</source>
        <translation>卫星号</translation>
    </message>
    <message>
        <source>elv</source>
        <translation>仰角</translation>
    </message>
    <message>
        <source>az</source>
        <translation>方位角</translation>
    </message>
    <message>
        <source>C/N0</source>
        <translation>载噪比</translation>
    </message>
</context>
<context>
    <name>GYOACCTable</name>
    <message>
        <source>Measurement Data</source>
        <translation>测量数据</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Draw option</source>
        <translation>绘图选项</translation>
    </message>
    <message>
        <source>Angular velocity</source>
        <translation>角速度</translation>
    </message>
    <message>
        <source>Acceleration</source>
        <translation>加速度</translation>
    </message>
    <message>
        <source>Pulses number</source>
        <translation>脉冲数</translation>
    </message>
    <message>
        <source>Gyro X</source>
        <translation>陀螺 X</translation>
    </message>
    <message>
        <source>Gyro Y</source>
        <translation>陀螺 Y</translation>
    </message>
    <message>
        <source>Gyro Z</source>
        <translation>陀螺 Z</translation>
    </message>
    <message>
        <source>*10^-3 rad/s</source>
        <translation>*10^-3 rad/s</translation>
    </message>
    <message>
        <source>Acc X</source>
        <translation>加速度 X</translation>
    </message>
    <message>
        <source>Acc Y</source>
        <translation>加速度 Y</translation>
    </message>
    <message>
        <source>Acc Z</source>
        <translation>加速度 Z</translation>
    </message>
    <message>
        <source>m/s^2</source>
        <translation>m/s^2</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>Pulse Numer</source>
        <translation>脉冲数</translation>
    </message>
    <message>
        <source>UTC Data</source>
        <translation>UTC 日期</translation>
    </message>
    <message>
        <source>Display blank if no exact date is resolved from the satellite</source>
        <translation>未从卫星解算出准确日期时显示为空</translation>
    </message>
    <message>
        <source>UTC Time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Display blank if no exact time is resolved</source>
        <translation>未解算出准确时间时显示为空</translation>
    </message>
    <message>
        <source>gyroX</source>
        <translation>gyroX</translation>
    </message>
    <message>
        <source>Angular velocity of inertial device in x axis</source>
        <translation>惯性器件 X 轴角速度</translation>
    </message>
    <message>
        <source>gyroY</source>
        <translation>gyroY</translation>
    </message>
    <message>
        <source>Angular velocity of inertial device in y axis</source>
        <translation>惯性器件 Y 轴角速度</translation>
    </message>
    <message>
        <source>gyroZ</source>
        <translation>gyroZ</translation>
    </message>
    <message>
        <source>Angular velocity of inertial device in z axis</source>
        <translation>惯性器件 Z 轴角速度</translation>
    </message>
    <message>
        <source>gyroPeriod</source>
        <translation>gyroPeriod</translation>
    </message>
    <message>
        <source>Gyro data output time interval</source>
        <translation>陀螺数据输出时间间隔</translation>
    </message>
    <message>
        <source>accX</source>
        <translation>accX</translation>
    </message>
    <message>
        <source>Acceleration of inertial device in x axis</source>
        <translation>惯性器件 X 轴加速度</translation>
    </message>
    <message>
        <source>accY</source>
        <translation>accY</translation>
    </message>
    <message>
        <source>Acceleration of inertial device in y axis</source>
        <translation>惯性器件 Y 轴加速度</translation>
    </message>
    <message>
        <source>accZ</source>
        <translation>accZ</translation>
    </message>
    <message>
        <source>Acceleration of inertial device in z axis</source>
        <translation>惯性器件 Z 轴加速度</translation>
    </message>
    <message>
        <source>accPeriod</source>
        <translation>accPeriod</translation>
    </message>
    <message>
        <source>Accelerometer data output time interval</source>
        <translation>加速度计数据输出时间间隔</translation>
    </message>
    <message>
        <source>temp</source>
        <translation>temp</translation>
    </message>
    <message>
        <source>The display is meaningless if no temperature sensor is connected</source>
        <translation>未连接温度传感器时显示无意义</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>speed</translation>
    </message>
    <message>
        <source>Vehicle velocity pulse number.
The display is meaningless if no vehicle pulse signal is connected</source>
        <translation>车速脉冲数。
未连接车速脉冲信号时显示无意义</translation>
    </message>
    <message>
        <source>pulsePeriod</source>
        <translation>pulsePeriod</translation>
    </message>
    <message>
        <source>Pulse number output time interval.The display is meaningless if no vehicle pulse signal is connected</source>
        <translation>脉冲数输出时间间隔。未连接车速脉冲信号时显示无意义</translation>
    </message>
    <message>
        <source>fwd</source>
        <translation>fwd</translation>
    </message>
    <message>
        <source>Vehicle reversing signal
0: forward
1: reverse.
The display is meaningless if no vehicle reversing signal is connected</source>
        <translation>车辆倒车信号
0：前进
1：倒车。
未连接倒车信号时显示无意义</translation>
    </message>
</context>
<context>
    <name>GoToEpochDialog</name>
    <message>
        <source>goto epoch</source>
        <translation>跳转历元</translation>
    </message>
    <message>
        <source>Epoch No.:</source>
        <translation>历元号：</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>LoadingFileDlg</name>
    <message>
        <source>Load Replay Data</source>
        <translation>加载回放数据</translation>
    </message>
    <message>
        <source>Loading relay data,please wait!</source>
        <translation>正在加载回放数据，请稍候！</translation>
    </message>
    <message>
        <source>load file</source>
        <translation>加载文件</translation>
    </message>
    <message>
        <source>Is cancel?</source>
        <translation>是否取消？</translation>
    </message>
</context>
<context>
    <name>MAPFBTable</name>
    <message>
        <source>UTC Time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Universal Time Coordinated</source>
        <translation>协调世界时</translation>
    </message>
    <message>
        <source>TotalRoadCnt</source>
        <translation>TotalRoadCnt</translation>
    </message>
    <message>
        <source>Toal Road Count</source>
        <translation>道路总数</translation>
    </message>
    <message>
        <source>RoadIdx</source>
        <translation>RoadIdx</translation>
    </message>
    <message>
        <source>Road number, each message sends only one road matching information</source>
        <translation>道路编号，每条消息只发送一条道路的匹配信息</translation>
    </message>
    <message>
        <source>RoadType</source>
        <translation>RoadType</translation>
    </message>
    <message>
        <source>Road Type，0-Invalid，1-Normal，2-Tunnel，3-Roundabout，4-Elevated，5-Bridge</source>
        <translation>道路类型，0-无效，1-普通道路，2-隧道，3-环岛，4-高架，5-桥梁</translation>
    </message>
    <message>
        <source>Probability</source>
        <translation>Probability</translation>
    </message>
    <message>
        <source>Matching Probability</source>
        <translation>匹配概率</translation>
    </message>
    <message>
        <source>LatDiff</source>
        <translation>LatDiff</translation>
    </message>
    <message>
        <source>Latitude Difference</source>
        <translation>纬度差</translation>
    </message>
    <message>
        <source>LonDiff</source>
        <translation>LonDiff</translation>
    </message>
    <message>
        <source>Longitude Difference</source>
        <translation>经度差</translation>
    </message>
    <message>
        <source>UpDiff</source>
        <translation>UpDiff</translation>
    </message>
    <message>
        <source>Height Difference</source>
        <translation>高度差</translation>
    </message>
    <message>
        <source>RoadWidth</source>
        <translation>RoadWidth</translation>
    </message>
    <message>
        <source>Road Width</source>
        <translation>道路宽度</translation>
    </message>
    <message>
        <source>RoadAzi</source>
        <translation>RoadAzi</translation>
    </message>
    <message>
        <source>Road Angle</source>
        <translation>道路角度</translation>
    </message>
</context>
<context>
    <name>MessagesView</name>
    <message>
        <source>Message Parse</source>
        <translation>消息解析</translation>
    </message>
    <message>
        <source>GGA (Global Positioning System Fix Data)</source>
        <translation>GGA (全球定位系统定位数据)</translation>
    </message>
    <message>
        <source>GLL (Geographic Positioning - Latitude/Longitude)</source>
        <translation>GLL (地理定位 - 纬度/经度)</translation>
    </message>
    <message>
        <source>GSA (GNSS DOP and Active Satellites)</source>
        <translation>GSA (GNSS 精度因子与参与定位的卫星)</translation>
    </message>
    <message>
        <source>GSV (GNSS Satellites in View)</source>
        <translation>GSV (可见 GNSS 卫星)</translation>
    </message>
    <message>
        <source>RMC (Recommended Minimum Specific GNSS Data)</source>
        <translation>RMC (推荐的最少专用 GNSS 数据)</translation>
    </message>
    <message>
        <source>VTG (Course Over Ground and Ground Speed)</source>
        <translation>VTG (地面航向与地面速度)</translation>
    </message>
    <message>
        <source>DHV (Velocity of Navigation Information)</source>
        <translation>DHV (导航速度信息)</translation>
    </message>
    <message>
        <source>NAVPOS (Position of Navigation Information)</source>
        <translation>NAVPOS (导航位置信息)</translation>
    </message>
    <message>
        <source>NAVVEL (Velocity of Navigation Information)</source>
        <translation>NAVVEL (导航速度信息)</translation>
    </message>
    <message>
        <source>NAVTIME (Time of Navigation Information)</source>
        <translation>NAVTIME (导航时间信息)</translation>
    </message>
    <message>
        <source>NAVACC (AccVelocity of Navigation Information)</source>
        <translation>NAVACC (导航精度信息)</translation>
    </message>
    <message>
        <source>PSTAT&amp;PDATA (Channel raw status)</source>
        <translation>PSTAT&amp;PDATA (通道原始状态)</translation>
    </message>
    <message>
        <source>SNRSTAT (Initial Status)</source>
        <translation>SNRSTAT (初始化状态)</translation>
    </message>
    <message>
        <source>GYOACC (Sensor Decode Data)</source>
        <translation>GYOACC (传感器解码数据)</translation>
    </message>
    <message>
        <source>MAPFB (Map Feedback Information )</source>
        <translation>MAPFB (地图反馈信息)</translation>
    </message>
</context>
<context>
    <name>NAVACCTable</name>
    <message>
        <source>UTC Time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Universal Time Coordinated</source>
        <translation>协调世界时</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>A-Valid，V-Invalid</source>
        <translation>A-有效，V-无效</translation>
    </message>
    <message>
        <source>pAcc</source>
        <translation>pAcc</translation>
    </message>
    <message>
        <source>Horizontal positioning accuracy, the mean variance of horizontal 2D positioning error</source>
        <translation>水平定位精度，水平二维定位误差的均方差</translation>
    </message>
    <message>
        <source>vAcc</source>
        <translation>vAcc</translation>
    </message>
    <message>
        <source>Horizontal velocity measurement accuracy, the mean variance of horizontal 2D velocity measurement error</source>
        <translation>水平测速精度，水平二维测速误差的均方差</translation>
    </message>
    <message>
        <source>cAcc</source>
        <translation>cAcc</translation>
    </message>
    <message>
        <source>Ground Course Accuracy</source>
        <translation>地面航向精度</translation>
    </message>
</context>
<context>
    <name>NAVPOSTable</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>depends on the system used in current positioning,the priority is GPS&gt;GLO&gt;BD2</source>
        <translation>取决于当前定位使用的系统，优先级为 GPS&gt;GLO&gt;BD2</translation>
    </message>
    <message>
        <source>system</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Satellite System used in current positioning. bit0-GPS, bit2-BD2, bit4-GLO</source>
        <translation>当前定位使用的卫星系统。bit0-GPS，bit2-BD2，bit4-GLO</translation>
    </message>
    <message>
        <source>quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>0-Invalid,1-External Configuration,2-Maintain,3-Predict,4-2D,5-Fast Mode,6-Rough Positioning,7-Rough Predict,8-Precise</source>
        <translation>0-无效,1-外部配置,2-保持,3-预测,4-二维,5-快速模式,6-粗定位,7-粗预测,8-精确</translation>
    </message>
    <message>
        <source>Solving Method Flag</source>
        <translation>解算方法标志</translation>
    </message>
    <message>
        <source>0-Invalid，8-LSQ，16-KALMAN</source>
        <translation>0-无效，8-最小二乘，16-卡尔曼滤波</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>ECEF coordinate system X</source>
        <translation>ECEF 坐标系 X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>ECEF coordinate system Y</source>
        <translation>ECEF 坐标系 Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>ECEF coordinate system Z</source>
        <translation>ECEF 坐标系 Z</translation>
    </message>
    <message>
        <source>Lat</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>Latitude of the receiver, north latitude is positive, south latitude is negative</source>
        <translation>接收机纬度，北纬为正，南纬为负</translation>
    </message>
    <message>
        <source>Lon</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Longitude of the receiver, north longitude is positive, south longitude is negative</source>
        <translation>接收机经度，东经为正，西经为负</translation>
    </message>
    <message>
        <source>height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Ellipsoidal height of the receiver</source>
        <translation>接收机椭球高</translation>
    </message>
</context>
<context>
    <name>NAVTIMETable</name>
    <message>
        <source>GPSW</source>
        <translation>GPSW</translation>
    </message>
    <message>
        <source>GPS week</source>
        <translation>GPS 周</translation>
    </message>
    <message>
        <source>GPST</source>
        <translation>GPST</translation>
    </message>
    <message>
        <source>GPS Second Of Week</source>
        <translation>GPS 周内秒</translation>
    </message>
    <message>
        <source>GPSTQ</source>
        <translation>GPSTQ</translation>
    </message>
    <message>
        <source>0-Invalid，1-External Configuration，2-Estimated，3-Precise</source>
        <translation>0-无效，1-外部配置，2-估算，3-精确</translation>
    </message>
    <message>
        <source>GLOY</source>
        <translation>GLOY</translation>
    </message>
    <message>
        <source>GLONASS Year</source>
        <translation>GLONASS 年</translation>
    </message>
    <message>
        <source>GLOD</source>
        <translation>GLOD</translation>
    </message>
    <message>
        <source>GLONASS Day</source>
        <translation>GLONASS 日</translation>
    </message>
    <message>
        <source>GLOT</source>
        <translation>GLOT</translation>
    </message>
    <message>
        <source>GLONASS Second Of Day</source>
        <translation>GLONASS 日内秒</translation>
    </message>
    <message>
        <source>GLOTQ</source>
        <translation>GLOTQ</translation>
    </message>
    <message>
        <source>BDW</source>
        <translation>BDW</translation>
    </message>
    <message>
        <source>BD Week</source>
        <translation>北斗周</translation>
    </message>
    <message>
        <source>BDT</source>
        <translation>BDT</translation>
    </message>
    <message>
        <source>BD Second Of Week</source>
        <translation>北斗周内秒</translation>
    </message>
    <message>
        <source>BDTQ</source>
        <translation>BDTQ</translation>
    </message>
    <message>
        <source>BDGPSDiff</source>
        <translation>BDGPSDiff</translation>
    </message>
    <message>
        <source>Time difference between BD and GPS</source>
        <translation>北斗与 GPS 的时间差</translation>
    </message>
    <message>
        <source>GLOGPSDiff</source>
        <translation>GLOGPSDiff</translation>
    </message>
    <message>
        <source>Time difference between GLONASS and GPS</source>
        <translation>GLONASS 与 GPS 的时间差</translation>
    </message>
</context>
<context>
    <name>NAVVELTable</name>
    <message>
        <source>time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>depends on the system used in current positioning, the priority is GPS&gt;GLO&gt;BD2</source>
        <translation>取决于当前定位使用的系统，优先级为 GPS&gt;GLO&gt;BD2</translation>
    </message>
    <message>
        <source>system</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Satellite System used in current positioning，bit0-GPS, bit2-BD2, bit4-GLO</source>
        <translation>当前定位使用的卫星系统，bit0-GPS，bit2-BD2，bit4-GLO</translation>
    </message>
    <message>
        <source>quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source>0-Invalid,1-External Configuration,2-Maintain,3-Predict,4-2D,5-Fast Mode,6-Rough Positioning,7-Rough Predict,8-Precise</source>
        <translation>0-无效,1-外部配置,2-保持,3-预测,4-二维,5-快速模式,6-粗定位,7-粗预测,8-精确</translation>
    </message>
    <message>
        <source>Vx</source>
        <translation>Vx</translation>
    </message>
    <message>
        <source>ECEF coordinate system Vx</source>
        <translation>ECEF 坐标系 Vx</translation>
    </message>
    <message>
        <source>Vy</source>
        <translation>Vy</translation>
    </message>
    <message>
        <source>ECEF coordinate system Vy</source>
        <translation>ECEF 坐标系 Vy</translation>
    </message>
    <message>
        <source>Vz</source>
        <translation>Vz</translation>
    </message>
    <message>
        <source>ECEF coordinate system Vz</source>
        <translation>ECEF 坐标系 Vz</translation>
    </message>
    <message>
        <source>clockDrift</source>
        <translation>clockDrift</translation>
    </message>
    <message>
        <source>Drift velocity of the oscillators</source>
        <translation>振荡器漂移速度</translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>small font</source>
        <translation>小字体</translation>
    </message>
    <message>
        <source>Stop updating</source>
        <translation>停止更新</translation>
    </message>
    <message>
        <source>Copy selection text</source>
        <translation>复制所选文本</translation>
    </message>
    <message>
        <source>Clear output</source>
        <translation>清除输出</translation>
    </message>
    <message>
        <source>Restore updting</source>
        <translation>恢复更新</translation>
    </message>
    <message>
        <source>Stop updting</source>
        <translation>停止更新</translation>
    </message>
</context>
<context>
    <name>PDTInfoWidget</name>
    <message>
        <source>Succeed</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Query Product Info</source>
        <translation>查询产品信息</translation>
    </message>
    <message>
        <source>Query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>Product Info:</source>
        <translation>产品信息：</translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>Serial Port Config</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>Reconnect when the device returns</source>
        <translation>设备重新接入时自动重连</translation>
    </message>
    <message>
        <source>Serial Port:</source>
        <translation>串口：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>RMCTable</name>
    <message>
        <source>UTC Time</source>
        <translation>UTC 时间</translation>
    </message>
    <message>
        <source>Universal Time Coordinated</source>
        <translation>协调世界时</translation>
    </message>
    <message>
        <source>status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>A-Valid，V-Invalid</source>
        <translation>A-有效，V-无效</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>Lat Direction</source>
        <translation>纬度方向</translation>
    </message>
    <message>
        <source>N-North Lat，S-South Lat</source>
        <translation>N-北纬，S-南纬</translation>
    </message>
    <message>
        <source>Longtitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Longitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Lon Direction</source>
        <translation>经度方向</translation>
    </message>
    <message>
        <source>E-East Lon，W-West Lon</source>
        <translation>E-东经，W-西经</translation>
    </message>
    <message>
        <source>Groud Speed</source>
        <translation>地面速度</translation>
    </message>
    <message>
        <source>Speed Over Groud</source>
        <translation>对地速度</translation>
    </message>
    <message>
        <source>cog</source>
        <translation>航向</translation>
    </message>
    <message>
        <source>Course over Ground,clockwise from north</source>
        <translation>地面航向，从正北顺时针</translation>
    </message>
    <message>
        <source>data</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>day/month/year</source>
        <translation>日/月/年</translation>
    </message>
    <message>
        <source>mv</source>
        <translation>磁偏角</translation>
    </message>
    <message>
        <source>Magnetic variation value</source>
        <translation>磁偏角值</translation>
    </message>
    <message>
        <source>mvE</source>
        <translation>磁偏角方向</translation>
    </message>
    <message>
        <source>E-East，W-West</source>
        <translation>E-东，W-西</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>A-Automatic,D-DGNSS,E-Estimate,N-Data Invalid,M-Manual Input,S-Simulator Mode</source>
        <translation>A-自主,D-差分,E-估算,N-数据无效,M-手动输入,S-模拟器模式</translation>
    </message>
</context>
<context>
    <name>RecTraView</name>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Full view</source>
        <translation>全图</translation>
    </message>
    <message>
        <source>Current point as the center point</source>
        <translation>以当前点为中心</translation>
    </message>
    <message>
        <source>Clear history track</source>
        <translation>清除历史轨迹</translation>
    </message>
    <message>
        <source>Clear histroy track</source>
        <translation>清除历史轨迹</translation>
    </message>
    <message>
        <source>Display history track</source>
        <translation>显示历史轨迹</translation>
    </message>
</context>
<context>
    <name>ReportHtml</name>
    <message>
        <source>UTC time (hh:mm:ss)</source>
        <translation>UTC 时间 (时:分:秒)</translation>
    </message>
    <message>
        <source>No fix</source>
        <translation>未定位</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>单点</translation>
    </message>
    <message>
        <source>DGNSS</source>
        <translation>差分</translation>
    </message>
    <message>
        <source>RTK float</source>
        <translation>RTK 浮点解</translation>
    </message>
    <message>
        <source>RTK fixed</source>
        <translation>RTK 固定解</translation>
    </message>
    <message>
        <source>Receiver</source>
        <translation>接收机</translation>
    </message>
    <message>
        <source>Fixes</source>
        <translation>定位点</translation>
    </message>
    <message>
        <source>50% (m)</source>
        <translation>50% (米)</translation>
    </message>
    <message>
        <source>68% (m)</source>
        <translation>68% (米)</translation>
    </message>
    <message>
        <source>95% (m)</source>
        <translation>95% (米)</translation>
    </message>
    <message>
        <source>99% (m)</source>
        <translation>99% (米)</translation>
    </message>
    <message>
        <source>CEP50 (m)</source>
        <translation>CEP50 (米)</translation>
    </message>
    <message>
        <source>CEP95 (m)</source>
        <translation>CEP95 (米)</translation>
    </message>
    <message>
        <source>2DRMS (m)</source>
        <translation>2DRMS (米)</translation>
    </message>
    <message>
        <source>Max (m)</source>
        <translation>最大 (米)</translation>
    </message>
    <message>
        <source>Vertical 50% (m)</source>
        <translation>垂直 50% (米)</translation>
    </message>
    <message>
        <source>Vertical 95% (m)</source>
        <translation>垂直 95% (米)</translation>
    </message>
    <message>
        <source>Vertical max (m)</source>
        <translation>垂直最大 (米)</translation>
    </message>
    <message>
        <source>East (m)</source>
        <translation>东向 (米)</translation>
    </message>
    <message>
        <source>North (m)</source>
        <translation>北向 (米)</translation>
    </message>
    <message>
        <source>CEP50 %1 m</source>
        <translation>CEP50 %1 米</translation>
    </message>
    <message>
        <source>CEP95 %1 m</source>
        <translation>CEP95 %1 米</translation>
    </message>
    <message>
        <source>%1: horizontal scatter around the reference with CEP50 and CEP95 circles</source>
        <translation>%1：相对参考点的水平散点图及 CEP50、CEP95 圆</translation>
    </message>
    <message>
        <source>C/N0 (dB-Hz)</source>
        <translation>载噪比 (dB-Hz)</translation>
    </message>
    <message>
        <source>Share of observations (%)</source>
        <translation>观测占比 (%)</translation>
    </message>
    <message>
        <source>%1: C/N0 histogram per constellation and signal</source>
        <translation>%1：各星座、各信号的载噪比直方图</translation>
    </message>
    <message>
        <source>Fix availability</source>
        <translation>定位可用性</translation>
    </message>
    <message>
        <source>Any fix</source>
        <translation>任意定位</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>定位质量</translation>
    </message>
    <message>
        <source>Epochs</source>
        <translation>历元数</translation>
    </message>
    <message>
        <source>Share (%)</source>
        <translation>占比 (%)</translation>
    </message>
    <message>
        <source>%1 epochs over %2 s (one every %3 s); longest time without a fix: %4 s.</source>
        <translation>%1 个历元，历时 %2 秒（每 %3 秒一个）；最长无定位时间：%4 秒。</translation>
    </message>
    <message>
        <source>Satellites</source>
        <translation>卫星</translation>
    </message>
    <message>
        <source>Constellation</source>
        <translation>星座</translation>
    </message>
    <message>
        <source>Mean in view</source>
        <translation>平均可见数</translation>
    </message>
    <message>
        <source>Mean used</source>
        <translation>平均使用数</translation>
    </message>
    <message>
        <source>Carrier-to-noise density</source>
        <translation>载噪比</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>信号</translation>
    </message>
    <message>
        <source>Observations</source>
        <translation>观测数</translation>
    </message>
    <message>
        <source>Mean (dB-Hz)</source>
        <translation>均值 (dB-Hz)</translation>
    </message>
    <message>
        <source>Median (dB-Hz)</source>
        <translation>中位数 (dB-Hz)</translation>
    </message>
    <message>
        <source>10% (dB-Hz)</source>
        <translation>10% (dB-Hz)</translation>
    </message>
    <message>
        <source>90% (dB-Hz)</source>
        <translation>90% (dB-Hz)</translation>
    </message>
    <message>
        <source>%1: mean C/N0 of the four strongest satellites</source>
        <translation>%1：最强四颗卫星的平均载噪比</translation>
    </message>
    <message>
        <source>Four strongest</source>
        <translation>最强四颗</translation>
    </message>
    <message>
        <source>Dilution of precision</source>
        <translation>精度因子</translation>
    </message>
    <message>
        <source>%1: HDOP and PDOP</source>
        <translation>%1：HDOP 与 PDOP</translation>
    </message>
    <message>
        <source>DOP</source>
        <translation>DOP</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>%1: speed over ground</source>
        <translation>%1：对地速度</translation>
    </message>
    <message>
        <source>Speed (m/s)</source>
        <translation>速度 (米/秒)</translation>
    </message>
    <message>
        <source>Position error</source>
        <translation>定位误差</translation>
    </message>
    <message>
        <source>A moving receiver without a reference: no error figures.</source>
        <translation>运动中的接收机且无参考点：不计算误差。</translation>
    </message>
    <message>
        <source>No reference given: errors are taken from the log&apos;s median position %1, %2 (static test).</source>
        <translation>未给出参考点：误差相对于日志的中位位置 %1, %2 计算（静态测试）。</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>%1: horizontal and vertical error</source>
        <translation>%1：水平与垂直误差</translation>
    </message>
    <message>
        <source>Error (m)</source>
        <translation>误差 (米)</translation>
    </message>
    <message>
        <source>Side by side</source>
        <translation>并列对比</translation>
    </message>
    <message>
        <source>%1 epochs aligned by UTC date and time; common span %2.</source>
        <translation>按 UTC 日期和时间对齐了 %1 个历元；共同时段 %2。</translation>
    </message>
    <message>
        <source>%1 epochs aligned by UTC time of day (no dates in the logs); common span %2.</source>
        <translation>按 UTC 日内时间对齐了 %1 个历元（日志中无日期）；共同时段 %2。</translation>
    </message>
    <message>
        <source>Any fix (%)</source>
        <translation>任意定位 (%)</translation>
    </message>
    <message>
        <source>Horizontal 50% (m)</source>
        <translation>水平 50% (米)</translation>
    </message>
    <message>
        <source>Horizontal 95% (m)</source>
        <translation>水平 95% (米)</translation>
    </message>
    <message>
        <source>Horizontal max (m)</source>
        <translation>水平最大 (米)</translation>
    </message>
    <message>
        <source>C/N0 mean (dB-Hz)</source>
        <translation>载噪比均值 (dB-Hz)</translation>
    </message>
    <message>
        <source>C/N0 median (dB-Hz)</source>
        <translation>载噪比中位数 (dB-Hz)</translation>
    </message>
    <message>
        <source>Four strongest mean (dB-Hz)</source>
        <translation>最强四颗均值 (dB-Hz)</translation>
    </message>
    <message>
        <source>Mean C/N0 of the four strongest satellites, common span</source>
        <translation>共同时段内最强四颗卫星的平均载噪比</translation>
    </message>
    <message>
        <source>Horizontal error, common span</source>
        <translation>共同时段内的水平误差</translation>
    </message>
    <message>
        <source>C/N0 difference to %1</source>
        <translation>相对 %1 的载噪比差</translation>
    </message>
    <message>
        <source>Satellite and signal</source>
        <translation>卫星与信号</translation>
    </message>
    <message>
        <source>Mean difference (dB)</source>
        <translation>平均差 (dB)</translation>
    </message>
    <message>
        <source>Time to first fix</source>
        <translation>首次定位时间</translation>
    </message>
    <message>
        <source>TTFF (s)</source>
        <translation>TTFF (秒)</translation>
    </message>
    <message>
        <source>Tests with a fix (%)</source>
        <translation>已定位的测试 (%)</translation>
    </message>
    <message>
        <source>Cumulative distribution of the TTFF</source>
        <translation>TTFF 累积分布</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Reference position: %1, %2, %3 m above the ellipsoid.</source>
        <translation>参考位置：%1, %2，椭球高 %3 米。</translation>
    </message>
    <message>
        <source>Reference position: %1, %2 (no height: no vertical figures).</source>
        <translation>参考位置：%1, %2（无高度：不计算垂直误差）。</translation>
    </message>
    <message>
        <source>Duration (s)</source>
        <translation>时长 (秒)</translation>
    </message>
    <message>
        <source>Longest gap (s)</source>
        <translation>最长中断 (秒)</translation>
    </message>
    <message>
        <source>TTFF series</source>
        <translation>TTFF 测试组</translation>
    </message>
    <message>
        <source>Tests</source>
        <translation>测试数</translation>
    </message>
    <message>
        <source>Success (%)</source>
        <translation>成功率 (%)</translation>
    </message>
    <message>
        <source>Mean (s)</source>
        <translation>均值 (秒)</translation>
    </message>
    <message>
        <source>Median (s)</source>
        <translation>中位数 (秒)</translation>
    </message>
    <message>
        <source>95% (s)</source>
        <translation>95% (秒)</translation>
    </message>
    <message>
        <source>Max (s)</source>
        <translation>最大 (秒)</translation>
    </message>
    <message>
        <source>en</source>
        <comment>HTML language code</comment>
        <translation>zh-CN</translation>
    </message>
    <message>
        <source>Evaluation report</source>
        <translation>评估报告</translation>
    </message>
    <message>
        <source>Written %1 UTC; heights above the WGS-84 ellipsoid; percentiles by nearest rank as the CEP analysis ranks.</source>
        <translation>生成于 %1 UTC；高度为 WGS-84 椭球高；百分位数按最近秩计算，与 CEP 分析相同。</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>%1 used</source>
        <translation>%1 使用</translation>
    </message>
    <message>
        <source>%1 in view</source>
        <translation>%1 可见</translation>
    </message>
    <message>
        <source>%1: satellites in view and used per constellation</source>
        <translation>%1：各星座可见与使用的卫星数</translation>
    </message>
</context>
<context>
    <name>ResetWidget</name>
    <message>
        <source>Message status bar:</source>
        <translation>消息状态栏：</translation>
    </message>
    <message>
        <source>Invalid cmd</source>
        <translation>无效命令</translation>
    </message>
    <message>
        <source>Reseted</source>
        <translation>已复位</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Receiver Reset</source>
        <translation>接收机复位</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息：</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Note:Detail bit control refer to the QRV Product Protocol Manual</source>
        <translation>注：详细的位控制请参考 QRV 产品协议手册</translation>
    </message>
    <message>
        <source>Start Modes</source>
        <translation>启动模式</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>热启动</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>温启动</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>冷启动</translation>
    </message>
</context>
<context>
    <name>SNRSTATTable</name>
    <message>
        <source>IMU Error</source>
        <translation>IMU 错误</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>已关闭</translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation>正在初始化</translation>
    </message>
    <message>
        <source>Sensor Mount Angles Stored in Flash</source>
        <translation>传感器安装角已存入 Flash</translation>
    </message>
    <message>
        <source>Initialization Completed</source>
        <translation>初始化完成</translation>
    </message>
    <message>
        <source>ODO Error</source>
        <translation>里程计错误</translation>
    </message>
    <message>
        <source>Calibrated</source>
        <translation>已标定</translation>
    </message>
    <message>
        <source>Calibrating</source>
        <translation>正在标定</translation>
    </message>
    <message>
        <source>CN0 Low</source>
        <translation>载噪比低</translation>
    </message>
    <message>
        <source>Need to Drive in High Dynamics</source>
        <translation>需要进行高动态行驶</translation>
    </message>
    <message>
        <source>Need to Speed Up the Car</source>
        <translation>需要提高车速</translation>
    </message>
    <message>
        <source>Map Feedback Protocol is not configured </source>
        <translation>地图反馈协议未配置 </translation>
    </message>
    <message>
        <source>No Map Data</source>
        <translation>无地图数据</translation>
    </message>
    <message>
        <source>Map Data not Used</source>
        <translation>地图数据未使用</translation>
    </message>
    <message>
        <source>Map Data Used</source>
        <translation>地图数据已使用</translation>
    </message>
    <message>
        <source>INS Status:</source>
        <translation>INS 状态：</translation>
    </message>
    <message>
        <source>ODO Status:</source>
        <translation>里程计状态：</translation>
    </message>
    <message>
        <source>Install State:</source>
        <translation>安装状态：</translation>
    </message>
    <message>
        <source>Map Feedback:</source>
        <translation>地图反馈：</translation>
    </message>
</context>
<context>
    <name>SaveDataDlg</name>
    <message>
        <source>Save Data configuration</source>
        <translation>数据保存设置</translation>
    </message>
    <message>
        <source>Data Save Mode</source>
        <translation>数据保存模式</translation>
    </message>
    <message>
        <source>Defaut Mode</source>
        <translation>默认模式</translation>
    </message>
    <message>
        <source>By Epoch Number</source>
        <translation>按历元数</translation>
    </message>
    <message>
        <source>By File Size</source>
        <translation>按文件大小</translation>
    </message>
    <message>
        <source>Every File</source>
        <translation>每个文件</translation>
    </message>
    <message>
        <source>Epoch(s)</source>
        <translation>历元</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>log file(*.log)</source>
        <translation>日志文件(*.log)</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>File path cannot be empty!
Please choose the save file&apos;s path!</source>
        <translation>文件路径不能为空！
请选择保存文件的路径！</translation>
    </message>
</context>
<context>
    <name>ScrollAreaWidget</name>
    <message>
        <source>ScrollArea</source>
        <translation>滚动区域</translation>
    </message>
    <message>
        <source>&lt;h3&gt;NMEA&lt;/h3&gt;&lt;p&gt;This section describes the Beidou-related extensions of NMEA 3.0 and NMEA 4.1; the version in use is selected by the nmeaVer setting of the NMEA configuration command (h30 or h51).&lt;/p&gt;&lt;p&gt;Every sentence begins with &apos;$&apos; followed by the sentence name. Input may end with CR, LF or any combination of the two.&lt;/p&gt;&lt;p&gt;The talker is BD, GP or GL when only that system is used and GN when several systems are used, except for sentences such as GSV, which are sent per system.&lt;/p&gt;&lt;p&gt;The two characters after &apos;*&apos; are the checksum: the exclusive OR of all characters between &apos;$&apos; and &apos;*&apos;, in hexadecimal.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;NMEA&lt;/h3&gt;&lt;p&gt;本节介绍 NMEA 3.0 和 NMEA 4.1 中与北斗相关的扩展；所用版本由 NMEA 配置命令的 nmeaVer 设置选择(h30 或 h51)。&lt;/p&gt;&lt;p&gt;每条语句以 &apos;$&apos; 开头，后接语句名。输入可以以 CR、LF 或两者的任意组合结尾。&lt;/p&gt;&lt;p&gt;只使用一个系统时，发送者标识为 BD、GP 或 GL；使用多个系统时为 GN，但 GSV 等按系统分别发送的语句除外。&lt;/p&gt;&lt;p&gt;&apos;*&apos; 后的两个字符为校验和：&apos;$&apos; 与 &apos;*&apos; 之间所有字符的异或值，以十六进制表示。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Brevant protocol&lt;/h3&gt;&lt;p&gt;Both input commands and output logs are called messages. Each is an ASCII string of the form &lt;tt&gt;$MSGNAME,data1,data2,data3,...[*CC]\r\n&lt;/tt&gt;; name and data are separated by commas and the checksum after &apos;*&apos; is optional.&lt;/p&gt;&lt;p&gt;Input may end with CR, LF or any combination; output ends with CR LF. A message is at most 256 bytes long. Names, parameters and checksum are not case-sensitive.&lt;/p&gt;&lt;p&gt;Most message names serve both to set or query a configuration (input) and to report it (output).&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Brevant 协议&lt;/h3&gt;&lt;p&gt;输入命令和输出日志都称为消息。每条消息都是如下形式的 ASCII 字符串：&lt;tt&gt;$MSGNAME,data1,data2,data3,...[*CC]\r
&lt;/tt&gt;；名称和数据以逗号分隔，&apos;*&apos; 后的校验和可省略。&lt;/p&gt;&lt;p&gt;输入可以以 CR、LF 或其任意组合结尾；输出以 CR LF 结尾。一条消息最长 256 字节。名称、参数和校验和不区分大小写。&lt;/p&gt;&lt;p&gt;大多数消息名既用于设置或查询配置(输入)，也用于报告配置(输出)。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;INS/ODO&lt;/h3&gt;&lt;p&gt;All statements of this section concern GNSS/INS/ODO integrated navigation: the initialisation status of the sensors (INS, ODO, installation angle), the sensor outputs (gyroscope, accelerometer, thermometer, odometer) and the related configuration.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;INS/ODO&lt;/h3&gt;&lt;p&gt;本节的所有语句都与 GNSS/INS/ODO 组合导航有关：传感器的初始化状态(INS、里程计、安装角)、传感器输出(陀螺仪、加速度计、温度计、里程计)以及相关配置。&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>the device is no longer available</source>
        <translation>设备已不可用</translation>
    </message>
    <message>
        <source>the device can no longer be read</source>
        <translation>设备已无法读取</translation>
    </message>
</context>
<context>
    <name>SerialOptDialog</name>
    <message>
        <source>Serial port setting</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>Use the main interface serial port</source>
        <translation>使用主界面串口</translation>
    </message>
    <message>
        <source>Use other serial ports</source>
        <translation>使用其他串口</translation>
    </message>
    <message>
        <source>Serial Port Setting</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>Serial Port Number</source>
        <translation>串口号</translation>
    </message>
    <message>
        <source>Raud Rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TTFFMeter</name>
    <message>
        <source>reference: waiting for a fix</source>
        <translation>参考：正在等待定位</translation>
    </message>
    <message>
        <source>reference: averaging</source>
        <translation>参考：正在求平均</translation>
    </message>
    <message>
        <source>between tests</source>
        <translation>两次测试之间</translation>
    </message>
    <message>
        <source>fetching assistance data</source>
        <translation>正在获取辅助数据</translation>
    </message>
    <message>
        <source>reset sent</source>
        <translation>已发送复位</translation>
    </message>
    <message>
        <source>waiting for a fix</source>
        <translation>正在等待定位</translation>
    </message>
    <message>
        <source>fixed, cycle running</source>
        <translation>已定位，循环进行中</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>TTFF</source>
        <translation>TTFF 测试</translation>
    </message>
    <message>
        <source>Parameter Configuration</source>
        <translation>参数配置</translation>
    </message>
    <message>
        <source>Reset Mode</source>
        <translation>复位模式</translation>
    </message>
    <message>
        <source>Cold</source>
        <translation>冷启动</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>热启动</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Test Number:</source>
        <translation>测试次数：</translation>
    </message>
    <message>
        <source>Interval Time/s：</source>
        <translation>间隔时间/s：</translation>
    </message>
    <message>
        <source>Test Mode</source>
        <translation>测试模式</translation>
    </message>
    <message>
        <source>Alone</source>
        <translation>独立</translation>
    </message>
    <message>
        <source>Assistant</source>
        <translation>辅助</translation>
    </message>
    <message>
        <source>Assistant Positioning</source>
        <translation>辅助定位</translation>
    </message>
    <message>
        <source>Select Transport Serial Port</source>
        <translation>选择传输串口</translation>
    </message>
    <message>
        <source>Other serial ports</source>
        <translation>其他串口</translation>
    </message>
    <message>
        <source>Main interface</source>
        <translation>主界面</translation>
    </message>
    <message>
        <source>disconnect</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Network Configuration</source>
        <translation>网络配置</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL：</translation>
    </message>
    <message>
        <source>mId:</source>
        <translation>mId：</translation>
    </message>
    <message>
        <source>dId:</source>
        <translation>dId：</translation>
    </message>
    <message>
        <source>cId:</source>
        <translation>cId：</translation>
    </message>
    <message>
        <source>pw:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Get Data</source>
        <translation>获取数据</translation>
    </message>
    <message>
        <source>Reference Coordinate</source>
        <translation>参考坐标</translation>
    </message>
    <message>
        <source>Average Coordinate</source>
        <translation>平均坐标</translation>
    </message>
    <message>
        <source>P Time/s：</source>
        <translation>平均时长/s：</translation>
    </message>
    <message>
        <source>Fixed Coordinate</source>
        <translation>固定坐标</translation>
    </message>
    <message>
        <source>Lon/deg：</source>
        <translation>经度/度：</translation>
    </message>
    <message>
        <source>Lat/deg：</source>
        <translation>纬度/度：</translation>
    </message>
    <message>
        <source>Test Result</source>
        <translation>测试结果</translation>
    </message>
    <message>
        <source>Success Rate</source>
        <translation>成功率</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>状态：</translation>
    </message>
    <message>
        <source>Average Time:</source>
        <translation>平均时间：</translation>
    </message>
    <message>
        <source>Select path</source>
        <translation>选择路径</translation>
    </message>
    <message>
        <source>Stop testing</source>
        <translation>停止测试</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>select dir</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <source>can&apos;t be empty</source>
        <translation>不能为空</translation>
    </message>
    <message>
        <source>TTFF test</source>
        <translation>TTFF 测试</translation>
    </message>
    <message>
        <source>Must connect serialport</source>
        <translation>必须连接串口</translation>
    </message>
    <message>
        <source>start test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <source>Test %1/%2, %3</source>
        <translation>测试 %1/%2，%3</translation>
    </message>
    <message>
        <source>, %1 s since the reset</source>
        <translation>，复位后 %1 秒</translation>
    </message>
    <message>
        <source>Success %1 of %2 (%3%), median %4 s, p95 %5 s, max %6 s</source>
        <translation>成功 %1/%2 (%3%)，中位数 %4 秒，p95 %5 秒，最大 %6 秒</translation>
    </message>
    <message>
        <source>connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>open serial port</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>Can&apos;t open serial port!</source>
        <translation>无法打开串口！</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connected, Waiting Data...</source>
        <translation>已连接，正在等待数据...</translation>
    </message>
    <message>
        <source>Connect Failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>EPH Data Ready</source>
        <translation>星历数据就绪</translation>
    </message>
    <message>
        <source>Invalid Data</source>
        <translation>数据无效</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>无数据</translation>
    </message>
    <message>
        <source>Bad Request</source>
        <translation>请求错误</translation>
    </message>
    <message>
        <source>Username Or Password Error</source>
        <translation>用户名或密码错误</translation>
    </message>
    <message>
        <source>Internal Server Error</source>
        <translation>服务器内部错误</translation>
    </message>
    <message>
        <source>Service Unavailable</source>
        <translation>服务不可用</translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation>HTTP %1</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>Can&apos;t write %1</source>
        <translation>无法写入 %1</translation>
    </message>
</context>
<context>
    <name>TcpOptDialog</name>
    <message>
        <source>NTRIP Client Setting</source>
        <translation>NTRIP 客户端设置</translation>
    </message>
    <message>
        <source>TCP Client Settings</source>
        <translation>TCP 客户端设置</translation>
    </message>
    <message>
        <source>NTRIP service addr:</source>
        <translation>NTRIP 服务地址：</translation>
    </message>
    <message>
        <source>TCP service addr:</source>
        <translation>TCP 服务地址：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Mount Point:</source>
        <translation>挂载点：</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>The password is kept in the system keychain.</source>
        <translation>密码保存在系统密钥环中。</translation>
    </message>
    <message>
        <source>No system keychain: the password is kept for this run only.</source>
        <translation>没有系统密钥环：密码仅在本次运行中保留。</translation>
    </message>
    <message>
        <source>IP error</source>
        <translation>IP 错误</translation>
    </message>
    <message>
        <source>IP format error</source>
        <translation>IP 格式错误</translation>
    </message>
    <message>
        <source>para</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>invalid, please input again</source>
        <translation>无效，请重新输入</translation>
    </message>
    <message>
        <source>port error</source>
        <translation>端口错误</translation>
    </message>
</context>
<context>
    <name>TrackVIEW</name>
    <message>
        <source>UTC</source>
        <translation>UTC</translation>
    </message>
    <message>
        <source>Lon</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Lat</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Spd</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>cog</source>
        <translation>航向</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>卫星数</translation>
    </message>
    <message>
        <source>HDOP</source>
        <translation>HDOP</translation>
    </message>
    <message>
        <source>VDOP</source>
        <translation>VDOP</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>TrackVIEW</source>
        <translation>轨迹视图</translation>
    </message>
    <message>
        <source>Auto Center</source>
        <translation>自动居中</translation>
    </message>
</context>
<context>
    <name>TrackView</name>
    <message>
        <source>D-Single positioning </source>
        <translation>D-单点定位 </translation>
    </message>
    <message>
        <source>D-DGNSS</source>
        <translation>D-差分定位</translation>
    </message>
    <message>
        <source>D-INS positioning</source>
        <translation>D-组合导航定位</translation>
    </message>
    <message>
        <source>offline: the map service is not available; the track is drawn without a map</source>
        <translation>离线：地图服务不可用，轨迹绘制在空白底图上</translation>
    </message>
</context>
<context>
    <name>VTGTable</name>
    <message>
        <source>cogt</source>
        <translation>cogt</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Course sign flag</source>
        <translation>航向标志</translation>
    </message>
    <message>
        <source>cogm</source>
        <translation>cogm</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>sog</source>
        <translation>sog</translation>
    </message>
    <message>
        <source>Speed over Ground</source>
        <translation>地面速度</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>kph</source>
        <translation>kph</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>K-Km/h</source>
        <translation>K-千米/小时</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>A-Automatic,D-DGNSS,E-Estimate,N-Data Invalid,M-Manual Input,S-Simulator Mode</source>
        <translation>A-自主,D-差分,E-估算,N-数据无效,M-手动输入,S-模拟器模式</translation>
    </message>
</context>
<context>
    <name>bvApp</name>
    <message>
        <source>serial config</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>stop replay?</source>
        <translation>停止回放？</translation>
    </message>
    <message>
        <source>Open Serial Port</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>Open Serial Port Error</source>
        <translation>打开串口出错</translation>
    </message>
    <message>
        <source>Close Serial Port</source>
        <translation>关闭串口</translation>
    </message>
    <message>
        <source>open serialport</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>Connection to %1 lost: %2</source>
        <translation>与 %1 的连接已断开：%2</translation>
    </message>
    <message>
        <source>Connection to %1 restored</source>
        <translation>与 %1 的连接已恢复</translation>
    </message>
    <message>
        <source>Waiting for %1</source>
        <translation>等待 %1 重新连接</translation>
    </message>
    <message>
        <source>send cmd</source>
        <translation>发送命令</translation>
    </message>
    <message>
        <source>The serial port is not open!</source>
        <translation>串口未打开！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>not save</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>epoch</source>
        <translation>历元</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Realtime</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>play/pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>FW update</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>only support Zorind chip update FW!</source>
        <translation>仅支持 Zorind 芯片升级固件！</translation>
    </message>
    <message>
        <source>The file path can&apos;t be empty</source>
        <translation>文件路径不能为空</translation>
    </message>
    <message>
        <source>Too Small</source>
        <translation>太小</translation>
    </message>
    <message>
        <source>%1 exists. Replace it and the numbered files after it?</source>
        <translation>%1 已存在。是否替换它及其后的编号文件？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel: %1</source>
        <translation>取消：%1</translation>
    </message>
    <message>
        <source>Load Log</source>
        <translation>加载日志</translation>
    </message>
    <message>
        <source>stop real time?</source>
        <translation>停止实时？</translation>
    </message>
    <message>
        <source>open log file</source>
        <translation>打开日志文件</translation>
    </message>
    <message>
        <source>log file(*.log)</source>
        <translation>日志文件(*.log)</translation>
    </message>
    <message>
        <source>replay</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>replay not start</source>
        <translation>回放未开始</translation>
    </message>
    <message>
        <source>goto epoch</source>
        <translation>跳转历元</translation>
    </message>
    <message>
        <source>invalid epoch!</source>
        <translation>无效历元！</translation>
    </message>
    <message>
        <source>Play x1</source>
        <translation>播放 x1</translation>
    </message>
    <message>
        <source>Play x3</source>
        <translation>播放 x3</translation>
    </message>
    <message>
        <source>Play x5</source>
        <translation>播放 x5</translation>
    </message>
    <message>
        <source>Play x10</source>
        <translation>播放 x10</translation>
    </message>
    <message>
        <source>Play/Rollback</source>
        <translation>播放/回退</translation>
    </message>
    <message>
        <source>play/x3 back</source>
        <translation>播放/x3 回退</translation>
    </message>
    <message>
        <source>play/x5 back</source>
        <translation>播放/x5 回退</translation>
    </message>
    <message>
        <source>play/x10 back</source>
        <translation>播放/x10 回退</translation>
    </message>
</context>
<context>
    <name>bvAppClass</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Connect SerialPort</source>
        <translation>连接串口</translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation>保存数据</translation>
    </message>
    <message>
        <source>Satellite View</source>
        <translation>卫星视图</translation>
    </message>
    <message>
        <source>Channel Info</source>
        <translation>通道信息</translation>
    </message>
    <message>
        <source>NMEA View</source>
        <translation>NMEA 视图</translation>
    </message>
    <message>
        <source>Map View</source>
        <translation>地图视图</translation>
    </message>
    <message>
        <source>CN0 View</source>
        <translation>载噪比视图</translation>
    </message>
    <message>
        <source>FW Updata</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>KMZ Convert</source>
        <translation>KMZ 转换</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>加载数据</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>快进</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>快退</translation>
    </message>
    <message>
        <source>Interface Reset(&amp;R)</source>
        <translation>界面复位(&amp;R)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>About Nivaro</source>
        <translation>关于 Nivaro</translation>
    </message>
    <message>
        <source>Goto Epoch</source>
        <translation>跳转历元</translation>
    </message>
    <message>
        <source>Message Parse</source>
        <translation>消息解析</translation>
    </message>
    <message>
        <source>Scatter View</source>
        <translation>散点视图</translation>
    </message>
    <message>
        <source>TTFF</source>
        <translation>TTFF 测试</translation>
    </message>
    <message>
        <source>MSG Config View</source>
        <translation>消息配置视图</translation>
    </message>
    <message>
        <source>DGNSS</source>
        <translation>DGNSS 差分</translation>
    </message>
    <message>
        <source>Clear Language Config</source>
        <translation>清除语言设置</translation>
    </message>
    <message>
        <source>Cold Reset</source>
        <translation>冷启动</translation>
    </message>
    <message>
        <source>Hot Reset</source>
        <translation>热启动</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>帮助内容</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新播放</translation>
    </message>
    <message>
        <source>Custom Command</source>
        <translation>自定义命令</translation>
    </message>
    <message>
        <source>Warm Reset</source>
        <translation>温启动</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>CEP 分析</translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Tools(&amp;T)</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Advanced(&amp;R)</source>
        <translation>高级(&amp;R)</translation>
    </message>
    <message>
        <source>Replay(&amp;P)</source>
        <translation>回放(&amp;P)</translation>
    </message>
    <message>
        <source>Layout(&amp;L)</source>
        <translation>布局(&amp;L)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Satllite View</source>
        <translation>卫星视图</translation>
    </message>
    <message>
        <source>disconnect</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>no save</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>over flow</source>
        <translation>溢出</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>epoch</source>
        <translation>历元</translation>
    </message>
    <message>
        <source>epoch/total count</source>
        <translation>历元/总数</translation>
    </message>
    <message>
        <source>run time</source>
        <translation>运行时间</translation>
    </message>
    <message>
        <source>Evaluation Report...</source>
        <translation>评估报告...</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Setting up the main window...</source>
        <translation>正在建立主窗口...</translation>
    </message>
    <message>
        <source>Establishing connections...</source>
        <translation>正在建立连接...</translation>
    </message>
</context>
</TS>
